// The media engine's handlers over the devices of the simulated machine: device lists and
// their changes, the level meter, sounds, cameras and the preview.
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/MediaEngine/MediaHandlerBase.h>
#include <Kivo/MediaEngine/Sound.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Devices.h>
#include <Kivo/Simulation/Service.h>

#include <Tesk/Core/Logging/RecordCapture.h>

#include <QWidget>
#include <QtEndian>
#include <QtTest>

using namespace Kivo::MediaEngine;
using Kivo::Simulation::Devices;

namespace {

// Two plugged-in devices per direction; init loads these into a fresh device layer before every
// test, so each test starts with the chosen devices present and the defaults unchosen.
const AudioDevices Inputs = {AudioDevice("mic", "Desk microphone"), AudioDevice("headset-in", "Headset microphone")};
const AudioDevices Outputs = {AudioDevice("speakers", "Speakers"), AudioDevice("headset-out", "Headset")};

// A silent 16-bit mono wave file of `milliseconds` at 8 kHz.
QByteArray wave(int milliseconds)
{
    // Bytes of sample data for 16-bit mono at 8000 samples a second, computed in int. For example,
    // 120 ms gives 8000 * 2 * 120 / 1000 = 1920 bytes, and 0 ms gives an empty data chunk. The
    // product stays in int range up to roughly 134 seconds, which covers the 60000 ms used below.
    const quint32 data = quint32(8000 * 2 * milliseconds / 1000);
    // The four bytes after RIFF hold a size that is not known yet. They are written over at the
    // end, once the whole file has been built.
    QByteArray bytes("RIFF____WAVEfmt ");
    auto append32 = [&bytes](quint32 value) {
        char raw[4];
        qToLittleEndian(value, raw);
        bytes.append(raw, 4);
    };
    auto append16 = [&bytes](quint16 value) {
        char raw[2];
        qToLittleEndian(value, raw);
        bytes.append(raw, 2);
    };
    // The fmt chunk in standard wave layout: chunk size 16, PCM format 1, one channel, 8000 Hz,
    // 16000 bytes a second, 2-byte blocks and 16 bits a sample. It ends at byte 36, so left(36)
    // keeps no data chunk and left(20) stops inside this chunk.
    append32(16);
    append16(1);
    append16(1);
    append32(8000);
    append32(16000);
    append16(2);
    append16(16);
    // The header is 44 bytes once the data chunk's id and size are added, so wave(120) is 44 +
    // 1920 = 1964 bytes.
    bytes.append("data");
    append32(data);
    bytes.append(QByteArray(int(data), '\0'));
    // The RIFF size counts everything after its own 8 bytes of id and size, which is 1956 for
    // wave(120).
    qToLittleEndian(quint32(bytes.size() - 8), bytes.data() + 4);
    return bytes;
}

// Reads the level `samples` times, 40 ms apart, so a meter that moves over time shows several
// values. Each read starts from -1, so a call that writes nothing would show up as -1.
QList<long> levels(const IMediaHandlerAudio& audio, bool absolute, int samples)
{
    QList<long> seen;
    for (int sample = 0; sample < samples; ++sample) {
        long level = -1;
        audio.signalLevel(level, absolute);
        seen.append(level);
        QTest::qWait(40);
    }
    return seen;
}

} // namespace

class TestMediaHandlers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void devicesComeFromTheDeviceLayer();
    void chosenDevicesFallBackToTheDefault_data();
    void chosenDevicesFallBackToTheDefault();
    void levelMovesOnlyWhileATestOrACallRuns();
    void levelFollowsTheSessionsCalls();
    void soundsAreFollowedFromStartToEnd();
    void unreadableSoundsDoNotPlay_data();
    void unreadableSoundsDoNotPlay();
    void camerasFollowPluggingAndUnplugging();
    void profileLevelsGiveTheirSizes();
    void previewDrawsTheTestPattern();
    void previewStopsWithItsWindow();
    void previewDrawsWhileTheWindowHoldsItsUpdates();
    void mediaHandlerBaseNamesTheSessionsHandlers();

private:
    QString writeWave(const QString& name, int milliseconds);

    // Recreated by init for every test, so devices unplugged or plugged in by one test never reach
    // the next.
    std::unique_ptr<Devices> m_Devices;
    // Holds the wave files a test writes. Replacing it in the next init removes the previous
    // directory and its files, since QTemporaryDir removes itself by default.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestMediaHandlers::init()
{
    m_Devices = std::make_unique<Devices>();
    m_Devices->setAudioDevices(Inputs, Outputs);
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
}

QString TestMediaHandlers::writeWave(const QString& name, int milliseconds)
{
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller hands
    // the path to a sound. An empty path is returned when the file cannot be opened.
    QFile file(m_Dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(wave(milliseconds));
    return file.fileName();
}

void TestMediaHandlers::devicesComeFromTheDeviceLayer()
{
    IMediaHandlerAudio audio;
    // Until attached to a device layer, the handler lists no devices at all.
    QVERIFY(audio.inputDevices().isEmpty());
    audio.attach(*m_Devices);
    QCOMPARE(audio.inputDevices(), Inputs);
    QCOMPARE(audio.outputDevices(), Outputs);
    // Nothing is chosen after attaching; the empty name stands for the default device.
    QCOMPARE(audio.currentInputDevice(), QByteArray());

    audio.setInputDevice("headset-in");
    audio.setOutputDevice("headset-out");
    QCOMPARE(audio.currentInputDevice(), QByteArray("headset-in"));
    QByteArray output;
    audio.currentOutputDevice(output);
    QCOMPARE(output, QByteArray("headset-out"));

    // A plug-in injected through the service arrives later, as an event.
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    // The shared service is common to every test in this process, so its latency and devices are
    // set here rather than assumed.
    service.setLatency(0);
    service.devices().setAudioDevices(Inputs, Outputs);
    IMediaHandlerAudio shared;
    shared.attach(service.devices());
    QSignalSpy changed(&shared, &IMediaHandlerAudio::audioDeviceAvailabilityChanged);
    Kivo::Simulation::Control control(service);
    QVERIFY(control.plugInAudioDevice("usb", "USB speaker", false));
    // Even with zero latency, the change is not reported during the call that plugs the device in.
    // It arrives only once the event loop runs, which is why the test waits for it.
    QCOMPARE(changed.count(), 0);
    QVERIFY(changed.wait());
    QCOMPARE(shared.outputDevices().constLast(), AudioDevice("usb", "USB speaker"));
    // A second device with an id already plugged in is refused. Likewise, unplugging an id that is
    // already gone fails further down.
    QVERIFY(!control.plugInAudioDevice("usb", "Another", true));
    QVERIFY(control.unplugAudioDevice("usb"));
    QVERIFY(changed.wait());
    QCOMPARE(shared.outputDevices(), Outputs);
    QVERIFY(!control.unplugAudioDevice("usb"));
}

void TestMediaHandlers::chosenDevicesFallBackToTheDefault_data()
{
    QTest::addColumn<QByteArray>("unplugged");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("available");
    // In each row one device is unplugged from both chosen ones, headset-in and headset-out. A
    // chosen device that disappears falls back to the empty default, while unplugging an unchosen
    // device keeps both choices. Other inputs remain in every row, so availability stays true.
    QTest::newRow("chosen input") << QByteArray("headset-in") << QByteArray() << QByteArray("headset-out") << true;
    QTest::newRow("chosen output") << QByteArray("headset-out") << QByteArray("headset-in") << QByteArray() << true;
    QTest::newRow("other device") << QByteArray("mic") << QByteArray("headset-in") << QByteArray("headset-out") << true;
}

void TestMediaHandlers::chosenDevicesFallBackToTheDefault()
{
    QFETCH(QByteArray, unplugged);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(bool, available);
    IMediaHandlerAudio audio;
    audio.attach(*m_Devices);
    audio.setInputDevice("headset-in");
    audio.setOutputDevice("headset-out");
    QSignalSpy changed(&audio, &IMediaHandlerAudio::audioDeviceAvailabilityChanged);
    QVERIFY(m_Devices->unplugAudioDevice(unplugged));
    // The device layer reports the change synchronously, unlike the service's injected plug-ins.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toBool(), available);
    QCOMPARE(audio.currentInputDevice(), input);
    QCOMPARE(audio.currentOutputDevice(), output);

    // A device that is not plugged in cannot be chosen, and every input gone is reported.
    Tesk::Core::Logging::RecordCapture logs;
    // Tries to choose the device just unplugged. The choice ends empty whatever input was set
    // before, and the refusal is logged.
    audio.setInputDevice(unplugged == "mic" ? QByteArray("mic") : unplugged);
    QCOMPARE(audio.currentInputDevice(), QByteArray());
    QVERIFY(logs.contains("is not plugged in"));
    m_Devices->setAudioDevices({}, Outputs);
    // With every input removed, the last availability report turns false.
    QCOMPARE(changed.constLast().first().toBool(), false);
}

void TestMediaHandlers::levelMovesOnlyWhileATestOrACallRuns()
{
    IMediaHandlerAudio audio;
    audio.attach(*m_Devices);
    long level = -1;
    // While neither a level test nor a call runs, signalLevel returns false and sets the level to
    // 0.
    QVERIFY(!audio.signalLevel(level, true));
    QCOMPARE(level, 0L);

    audio.startLevelTest(true);
    QVERIFY(audio.isLevelTestRunning());
    // Twelve samples over about half a second must stay above 0 and below MaxAbsoluteLevel, and
    // must take more than three distinct values. A constant or zero meter fails here.
    const QList<long> absolute = levels(audio, true, 12);
    QVERIFY(*std::max_element(absolute.begin(), absolute.end()) > 0);
    QVERIFY(*std::max_element(absolute.begin(), absolute.end()) < IMediaHandlerAudio::MaxAbsoluteLevel);
    QVERIFY2(QSet<long>(absolute.begin(), absolute.end()).size() > 3, "the level does not move");
    // With `absolute` false the level is read as a percentage, so it never exceeds 100.
    const QList<long> percent = levels(audio, false, 4);
    QVERIFY(*std::max_element(percent.begin(), percent.end()) <= 100);
    audio.stopLevelTest();
    QVERIFY(!audio.signalLevel(level, true));
    QCOMPARE(level, 0L);

    audio.setCallActive(true);
    // Waits before reading, giving the meter time to produce a level once the call is active.
    QTest::qWait(300);
    QVERIFY(audio.signalLevel(level, true));
    QVERIFY(level > 0);
    audio.setCallActive(false);
    QVERIFY(!audio.signalLevel(level, true));

    // Without a microphone there is nothing to measure.
    m_Devices->setAudioDevices({}, Outputs);
    // A level test started without a microphone still measures nothing.
    audio.startLevelTest(true);
    QVERIFY(!audio.signalLevel(level, true));
    QCOMPARE(level, 0L);
}

void TestMediaHandlers::levelFollowsTheSessionsCalls()
{
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    service.setLatency(0);
    QVERIFY(service.loadDemoAccount());
    QSignalSpy signedIn(&service, &Kivo::Simulation::Service::signedIn);
    service.signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(signedIn.wait());
    // The audio handler owned by this MediaHandlerBase follows the service's call state without
    // being told: it is active while the placed call runs and inactive after it ends.
    MediaHandlerBase media(true, false);
    IMediaHandlerAudio* audio = media.GetMediaHandlerAudio();

    QSignalSpy states(&service, &Kivo::Simulation::Service::callStateChanged);
    const int callId = service.placeCall({"bob@demo.telvarion.net"}, false);
    QVERIFY(callId > 0);
    QTRY_VERIFY(audio->isCallActive());
    QVERIFY(service.endCall(callId));
    QTRY_VERIFY(!audio->isCallActive());
    // Signs out again so that later tests find the shared service signed out.
    service.signOut();
    QTRY_VERIFY(!service.isSignedIn());
}

void TestMediaHandlers::soundsAreFollowedFromStartToEnd()
{
    IMediaHandlerAudio audio;
    const QString shortFile = writeWave("short.wav", 120);
    const QString longFile = writeWave("long.wav", 60000);
    Sound* once = audio.createSound(shortFile, this);
    QSignalSpy finished(once, &Sound::finished);
    QVERIFY(once->play(false));
    QVERIFY(once->isPlaying());
    // timesStarted counts each play of a file, and playingSounds lists files, not plays.
    QCOMPARE(audio.timesStarted(shortFile), 1);
    QCOMPARE(audio.playingSounds(), QStringList({shortFile}));
    QVERIFY(audio.loopingSounds().isEmpty());
    QVERIFY(finished.wait());
    QVERIFY(!once->isPlaying());
    QVERIFY(audio.playingSounds().isEmpty());

    // A looping sound goes on until it is stopped; playing again starts it over.
    auto ringer = std::unique_ptr<Sound>(audio.createSound(longFile));
    QVERIFY(ringer->play(true));
    QVERIFY(ringer->isLooping());
    // Playing a looping sound again starts it over. It counts as a second start, but the file
    // still appears once in each list.
    QVERIFY(ringer->play(true));
    QCOMPARE(audio.timesStarted(longFile), 2);
    QCOMPARE(audio.playingSounds(), QStringList({longFile}));
    QCOMPARE(audio.loopingSounds(), QStringList({longFile}));
    QTest::qWait(150);
    QVERIFY(ringer->isPlaying());
    ringer->stop();
    // A second stop on a stopped sound is accepted and changes nothing.
    ringer->stop();
    QVERIFY(audio.playingSounds().isEmpty());
    QVERIFY(audio.loopingSounds().isEmpty());

    // A sound deleted while it plays is over for the handler too, and tells nobody else.
    QVERIFY(ringer->play(false));
    QSignalSpy ended(ringer.get(), &Sound::finished);
    QCOMPARE(audio.playingSounds(), QStringList({longFile}));
    // Deleting the sound while it plays removes it from the handler's list without emitting
    // finished.
    ringer.reset();
    QCOMPARE(ended.count(), 0);
    QVERIFY(audio.playingSounds().isEmpty());

    // A recording of nothing plays, and is over at once.
    Sound* empty = audio.createSound(writeWave("empty.wav", 0), this);
    QSignalSpy emptyEnded(empty, &Sound::finished);
    QVERIFY(empty->play(false));
    QVERIFY(emptyEnded.wait());
}

void TestMediaHandlers::unreadableSoundsDoNotPlay_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null array means no file is written and the path names a file that does not exist. The
    // empty array, by contrast, writes an empty file.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("text") << QByteArray("RIFF but not a wave file at all");
    QTest::newRow("no data chunk") << wave(100).left(36);
    QTest::newRow("cut format") << wave(100).left(20);
}

void TestMediaHandlers::unreadableSoundsDoNotPlay()
{
    QFETCH(QByteArray, content);
    QString path = m_Dir->filePath("absent.wav");
    if (!content.isNull()) {
        QFile file(m_Dir->filePath("bad.wav"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        path = file.fileName();
    }
    IMediaHandlerAudio audio;
    Tesk::Core::Logging::RecordCapture logs;
    std::unique_ptr<Sound> sound(audio.createSound(path));
    // Every unreadable case fails to play, is never counted as started and logs the same message.
    QVERIFY(!sound->play(false));
    QVERIFY(!sound->isPlaying());
    QCOMPARE(audio.timesStarted(path), 0);
    QVERIFY(audio.playingSounds().isEmpty());
    QVERIFY(logs.contains("not a readable wave file"));
}

void TestMediaHandlers::camerasFollowPluggingAndUnplugging()
{
    IMediaHandlerVideo video;
    video.attach(*m_Devices);
    // The device layer starts with one simulated camera, which is selected from the start.
    QCOMPARE(video.cameras().size(), 1);
    QVERIFY(video.currentCamera());
    QCOMPARE(video.currentCamera()->name(), QByteArray("sim-camera-0"));

    QSignalSpy added(&video, &IMediaHandlerVideo::cameraAdded);
    QSignalSpy removed(&video, &IMediaHandlerVideo::cameraRemoved);
    QSignalSpy available(&video, &IMediaHandlerVideo::videoDeviceAvailabilityChanged);
    QVERIFY(m_Devices->plugInCamera({"usb-cam", "USB Camera", {{12, QSize(320, 240)}}}));
    // An id already plugged in is refused, so only one cameraAdded is emitted.
    QVERIFY(!m_Devices->plugInCamera({"usb-cam", "Again", {}}));
    QCOMPARE(added.count(), 1);
    const IMediaHandlerVideo::Camera usb = video.cameraByName("usb-cam");
    QVERIFY(usb);
    QCOMPARE(usb->dispname(), QString("USB Camera"));
    QCOMPARE(available.constLast().first().toBool(), true);
    QVERIFY(!video.cameraByName("none"));

    QVERIFY(video.selectCamera(usb));
    // Unplugging the selected camera clears the selection. The handle kept from before can no
    // longer be selected.
    QVERIFY(m_Devices->unplugCamera("usb-cam"));
    QCOMPARE(removed.count(), 1);
    QVERIFY(!video.currentCamera());
    QVERIFY(!video.selectCamera(usb));
    // Once the last camera is gone, availability is reported as false and the list is empty.
    QVERIFY(m_Devices->unplugCamera("sim-camera-0"));
    QCOMPARE(available.constLast().first().toBool(), false);
    QVERIFY(video.cameras().isEmpty());
}

void TestMediaHandlers::profileLevelsGiveTheirSizes()
{
    CameraDevice camera("cam", "Camera");
    QCOMPARE(camera.getProfileLevels().keys(), QList<int>({12, 20, 30, 31}));
    QSize minimum(1, 1);
    QSize maximum(1, 1);
    // With no level selected, NoProfile is returned and `minimum` is made invalid rather than left
    // at its old value.
    QCOMPARE(camera.selectedProfileLevel(&minimum, &maximum), CameraDevice::NoProfile);
    QVERIFY(!minimum.isValid());
    camera.setSelectedProfileLevel(30);
    QCOMPARE(camera.selectedProfileLevel(&minimum, &maximum), 30);
    QCOMPARE(maximum, QSize(1280, 720));
    // A level outside the known keys is returned as set, but gives no valid size. A null `maximum`
    // is accepted.
    camera.setSelectedProfileLevel(7);
    QCOMPARE(camera.selectedProfileLevel(&minimum, nullptr), 7);
    QVERIFY(!minimum.isValid());
}

void TestMediaHandlers::previewDrawsTheTestPattern()
{
    IMediaHandlerVideo video;
    video.attach(*m_Devices);
    QWidget window;
    window.resize(320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A zero window id is refused, and no preview starts.
    QVERIFY(!video.startPreview(QVariant::fromValue<qulonglong>(0)));
    QVERIFY(!video.isPreviewRunning());

    QVERIFY(video.startPreview(QVariant::fromValue<qulonglong>(window.winId())));
    QVERIFY(video.isPreviewRunning());
    const QImage first = window.grab().toImage();
    // 4:3 frames fill a 4:3 window: the bars run across its top.
    QCOMPARE(QColor(first.pixel(5, 5)), QColor(0xc0, 0xc0, 0xc0));
    QCOMPARE(QColor(first.pixel(319 - 5, 5)), QColor(0x00, 0x00, 0xc0));
    QTest::qWait(250);
    const QImage later = window.grab().toImage();
    // The lower 70 rows are compared after 250 ms. If they are unchanged, the preview is drawing a
    // still picture.
    QVERIFY2(first.copy(0, 170, 320, 70) != later.copy(0, 170, 320, 70), "the picture does not move");

    video.stopPreview();
    QVERIFY(!video.isPreviewRunning());
    const QImage stopped = window.grab().toImage();
    // After stopPreview the pattern no longer shows where it was drawn.
    QVERIFY(QColor(stopped.pixel(5, 5)) != QColor(0xc0, 0xc0, 0xc0));
}

void TestMediaHandlers::previewStopsWithItsWindow()
{
    IMediaHandlerVideo video;
    video.attach(*m_Devices);
    auto window = std::make_unique<QWidget>();
    window->show();
    QVERIFY(video.startPreview(QVariant::fromValue<qulonglong>(window->winId())));
    // Destroying the window ends the preview by itself, with no call to stopPreview.
    window.reset();
    QVERIFY(!video.isPreviewRunning());
    // Gives any pending frame timer a chance to run after the window is gone.
    QTest::qWait(150);
}

// The program holds a call window's updates while the engine draws video into it, as a media
// engine draws past the toolkit: the frames are drawn all the same.
void TestMediaHandlers::previewDrawsWhileTheWindowHoldsItsUpdates()
{
    IMediaHandlerVideo video;
    video.attach(*m_Devices);
    QWidget window;
    window.resize(320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setUpdatesEnabled(false);
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts paint events but returns false, so the preview and the widget still receive
            // each one.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QVERIFY(video.startPreview(QVariant::fromValue<qulonglong>(window.winId())));
    // Put before the preview's own filter, which takes the paints it draws.
    window.installEventFilter(&counter);
    QTRY_VERIFY(counter.paints >= 2);
    // Drawing frames leaves the window's updates disabled as the program set them.
    QVERIFY(!window.updatesEnabled());
    video.stopPreview();
}

void TestMediaHandlers::mediaHandlerBaseNamesTheSessionsHandlers()
{
    // m_This is set only while a handler base exists and is cleared when it is destroyed, so it is
    // null outside the block.
    QVERIFY(!MediaHandlerBase::m_This);
    {
        CallControllerBase calls(true, false);
        QVERIFY(MediaHandlerBase::m_This);
        QCOMPARE(MediaHandlerBase::m_This->GetMediaHandlerAudio(), calls.GetMediaHandlerAudio());
        // Created with the second argument false, the controller has no video handler.
        QVERIFY(!calls.GetMediaHandlerVideo());
        QVERIFY(!calls.GetMediaHandlerAudio()->outputDevices().isEmpty());
    }
    QVERIFY(!MediaHandlerBase::m_This);
}

QTEST_MAIN(TestMediaHandlers)
#include "tst_media_handlers.moc"
