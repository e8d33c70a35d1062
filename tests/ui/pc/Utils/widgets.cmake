telvarion_add_qtest(tst_windowmanager LABEL widgets SOURCES tst_windowmanager.cpp LIBS telvarion_core)
# Under a window manager of its own on a virtual display: frames come as a real desktop's do.
telvarion_add_qtest(tst_question_frames LABEL widgets SOURCES tst_question_frames.cpp LIBS telvarion_core)
