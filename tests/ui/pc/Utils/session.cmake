telvarion_add_qtest(tst_external_service_verification LABEL session SOURCES tst_external_service_verification.cpp
  LIBS telvarion_testsupport)
target_compile_definitions(tst_external_service_verification PRIVATE
  TLS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
# The address check's status stream cut into answers, whatever the reads and the sender.
telvarion_add_qtest(tst_json_object_stream LABEL robustness SOURCES tst_json_object_stream.cpp LIBS telvarion_core)
# The address check against a 10 MB status stream: bench/verification_stream_bench.cpp.
add_executable(verification_stream_bench ${PROJECT_SOURCE_DIR}/bench/verification_stream_bench.cpp)
target_link_libraries(verification_stream_bench PRIVATE telvarion_core)
set_target_properties(verification_stream_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
