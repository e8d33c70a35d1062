/*
 * Chooses how Qt Quick scenes draw, in two stages. keepOpenGlDriverOut runs before the application
 * object and, for a software choice, switches off the X platform's OpenGL integration; choose runs
 * later and sets the backend. Both call decide, which checks in order the command-line switch, a
 * backend the environment names, a reason for software, and last the OpenGL renderer. Costly
 * probes (an X connection, an OpenGL context) are passed as functions and run only when decide
 * reaches them. s_StartReason carries the display's reason from the first stage into the second's
 * log.
 */
#include "scene_graph_backend.h"

#include "common/logging.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <iterator>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace Utils {

namespace {

// A GPU's render or display node that this user may open: without one, OpenGL can only be a
// software rasterizer.
bool hasOpenableGpuDevice()
{
    const QDir devices(QStringLiteral("/dev/dri"));
    // QDir::System is needed because device nodes are not regular files and would not be listed
    // without it.
    const QStringList nodes = devices.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System);
    for (const QString& node : nodes) {
        // access checks read and write permission against the process's real user.
        if (::access(QFile::encodeName(devices.filePath(node)).constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// A virtual X server (Xvfb, Xvnc) and one reached over the network offer their clients no
// direct rendering: their OpenGL is drawn in software, by the server or by the client.
std::optional<bool> xServerRendersDirectly(const QByteArray& display)
{
    // A null name has xcb read $DISPLAY itself.
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // A failed connect still returns an object, which has to be disconnected.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        // "Cannot ask" rather than false, so softwareOnlyReason gives no reason.
        return std::nullopt;
    }
    // Both asked at once: one round trip.
    xcb_query_extension_cookie_t cookies[2];
    const char* const names[2] = {"DRI3", "DRI2"};
    for (int i = 0; i < 2; ++i)
        cookies[i] = xcb_query_extension(connection, uint16_t(std::strlen(names[i])), names[i]);
    bool direct = false;
    for (const xcb_query_extension_cookie_t& cookie : cookies) {
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
        // Either extension counts as direct rendering; a missing reply counts as absent. Each
        // reply is freed with free, as xcb requires.
        direct = direct || (reply && reply->present);
        std::free(reply);
    }
    xcb_disconnect(connection);
    return direct;
}

// The platform plug-in Qt will load: "-platform" on the command line, else QT_QPA_PLATFORM,
// else Qt's default on this system.
QString platformOf(const QStringList& arguments)
{
    const int named = arguments.indexOf(QStringLiteral("-platform"));
    // A trailing "-platform" with no value gives empty and falls back to "xcb".
    QString platform = named >= 0 ? arguments.value(named + 1) : qEnvironmentVariable("QT_QPA_PLATFORM");
    // Plug-in options and fallbacks are cut: "wayland:foo" and "wayland;xcb" both give "wayland".
    platform = platform.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
    return platform.isEmpty() ? QStringLiteral("xcb") : platform;
}

} // namespace

const QString SceneGraphBackend::ArgumentPrefix = QStringLiteral("--scene-graph=");
QString SceneGraphBackend::s_StartReason;

SceneGraphBackend::Choice SceneGraphBackend::choose(const QStringList& arguments)
{
    // Read once, for the decision and for the LeftToQt log line.
    const QByteArray environment = namedBackend([](const char* name) { return qgetenv(name); });
    QString renderer;
    QString reason;
    const Choice choice = decide(
        arguments, environment,
        [&renderer] {
            renderer = openGlRenderer();
            return renderer;
        },
        [&reason, &arguments] {
            // The first stage's reason comes first. softwareReason is then asked for the platform
            // actually loaded, and the display is probed last; the application object now exists,
            // so its platform name replaces the guessed one.
            reason = s_StartReason;
            if (reason.isEmpty())
                reason = softwareReason(QGuiApplication::platformName(), [](const char* name) { return qgetenv(name); });
            if (reason.isEmpty()) {
                Display display = thisDisplay(arguments);
                display.platform = QGuiApplication::platformName();
                reason = softwareOnlyReason(display);
            }
            return reason;
        });
    switch (choice) {
    case OpenGl:
        // OpenGL is Qt's default: only a backend the environment names could stand in its way.
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QMLSCENE_DEVICE");
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::OpenGL);
        LOG_INFO << "Scenes draw with OpenGL" << (renderer.isEmpty() ? QString() : " on " + renderer);
        break;
    case Software:
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // Prefers the reason; without one, the renderer named here is a rasterizer. With neither,
        // no context could be made.
        LOG_INFO << "Scenes draw in software"
                 << (!reason.isEmpty()      ? " (" + reason + ")"
                     : renderer.isEmpty() ? QString()
                                          : " (OpenGL renders in software: " + renderer + ")");
        break;
    case LeftToQt:
        LOG_INFO << "Scenes draw with the backend the environment names: " << environment;
        break;
    }
    return choice;
}

SceneGraphBackend::Choice SceneGraphBackend::decide(const QStringList& arguments, const QByteArray& environmentBackend,
                                                    const std::function<QString()>& renderer,
                                                    const std::function<QString()>& softwareReason)
{
    // The first recognized switch wins; an unknown value is logged and the scan goes on. Only the
    // value is lowercased, so "--scene-graph=Software" counts but "--Scene-Graph=software" does
    // not.
    for (const QString& argument : arguments) {
        if (!argument.startsWith(ArgumentPrefix))
            continue;
        const QString value = argument.mid(ArgumentPrefix.size()).toLower();
        if (value == QLatin1String("software"))
            return Software;
        if (value == QLatin1String("opengl"))
            return OpenGl;
        LOG_WARNING << "Unknown scene-graph backend " << value << " ignored";
    }
    // A backend the environment names overrides the probes but not the switch.
    if (!environmentBackend.isEmpty())
        return LeftToQt;
    // A default-constructed softwareReason is skipped.
    if (softwareReason && !softwareReason().isEmpty())
        return Software;
    const QString name = renderer();
    // An empty name means no context could be made, so the choice is software rather than OpenGL.
    return name.isEmpty() || isSoftwareRenderer(name) ? Software : OpenGl;
}

bool SceneGraphBackend::isSoftwareRenderer(const QString& renderer)
{
    // Substrings, matched without case: "llvmpipe (LLVM 15.0.7, 256 bits)" counts.
    static const char* const rasterizers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    for (const char* rasterizer : rasterizers) {
        if (renderer.contains(QLatin1String(rasterizer), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString SceneGraphBackend::softwareReason(const QString& platform,
                                          const std::function<QByteArray(const char*)>& environment)
{
    static const char* const withoutOpenGl[] = {"offscreen", "minimal", "vnc", "linuxfb"};
    for (const char* name : withoutOpenGl) {
        if (platform == QLatin1String(name))
            return QStringLiteral("the %1 platform has no OpenGL").arg(platform);
    }
    const auto switchedOn = [](const QByteArray& value) {
        // Empty, "0" and "false" in any case are off; "1" or "yes" are on.
        return !value.isEmpty() && value != "0" && value.toLower() != "false";
    };
    // Checked only on xcb, the platform that reads this variable here.
    if (platform == QLatin1String("xcb") && environment("QT_XCB_GL_INTEGRATION").toLower() == "none")
        return QStringLiteral("QT_XCB_GL_INTEGRATION=none");
    if (switchedOn(environment("LIBGL_ALWAYS_SOFTWARE")))
        return QStringLiteral("LIBGL_ALWAYS_SOFTWARE is set");
    return QString();
}

QString SceneGraphBackend::softwareOnlyReason(const Display& display)
{
    static const char* const withOpenGl[] = {"xcb", "wayland", "wayland-egl", "eglfs"};
    // Other platforms give no reason here, so only a context can tell.
    if (std::none_of(std::begin(withOpenGl), std::end(withOpenGl),
                     [&display](const char* name) { return display.platform == QLatin1String(name); }))
        return QString();
    // An unset probe is skipped. A missing GPU device counts on Wayland and eglfs too.
    if (display.hasGpuDevice && !display.hasGpuDevice())
        return QStringLiteral("no GPU device to draw with");
    if (display.platform != QLatin1String("xcb"))
        return QString();
    // "host:0" is reached over the network; ":0", "unix:0" and a socket's path are local.
    const QByteArray host = display.x11Display.left(display.x11Display.lastIndexOf(':'));
    if (!host.isEmpty() && host != "unix" && !host.startsWith('/'))
        return QStringLiteral("the X display %1 is remote").arg(QString::fromLocal8Bit(display.x11Display));
    if (display.xServerRendersDirectly) {
        const std::optional<bool> direct = display.xServerRendersDirectly();
        // A server that could not be asked gives no reason.
        if (direct && !*direct)
            return QStringLiteral("the X server offers no direct rendering, as a virtual display does");
    }
    return QString();
}

SceneGraphBackend::Display SceneGraphBackend::thisDisplay(const QStringList& arguments)
{
    const QByteArray x11Display = qgetenv("DISPLAY");
    // The probes are only stored; $DISPLAY is captured by value for the X query.
    return {platformOf(arguments), x11Display, hasOpenableGpuDevice,
            [x11Display] { return xServerRendersDirectly(x11Display); }};
}

bool SceneGraphBackend::drawsInSoftwareFromStart(const QStringList& arguments,
                                                 const std::function<QByteArray(const char*)>& environment,
                                                 const std::function<QString()>& displayReason)
{
    // Whoever names the platform's OpenGL integration keeps it.
    if (!environment("QT_XCB_GL_INTEGRATION").isEmpty())
        return false;
    // Lowercased for the comparison with "software" and "softwarecontext".
    const QByteArray backend = namedBackend(environment).toLower();
    // Only what is known before any OpenGL could be asked counts: no renderer is looked at.
    switch (decide(arguments, backend, [] { return QStringLiteral("not asked"); }, displayReason)) {
    case Software:
        return true;
    case LeftToQt:
        // Another backend the environment names leaves the OpenGL integration alone.
        return backend == "software" || backend == "softwarecontext";
    case OpenGl:
        break;
    }
    return false;
}

bool SceneGraphBackend::keepOpenGlDriverOut(const QStringList& arguments)
{
    QString displayReason;
    const auto display = [&displayReason, &arguments] {
        // Kept outside the lambda so it outlives the call and can become s_StartReason.
        displayReason = softwareOnlyReason(thisDisplay(arguments));
        return displayReason;
    };
    if (!drawsInSoftwareFromStart(arguments, [](const char* name) { return qgetenv(name); }, display))
        return false;
    // Set before the application object, which loads the platform plug-in.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Stays empty when the switch or the environment made the choice, since decide asks the
    // display only after those.
    s_StartReason = displayReason;
    return true;
}

QByteArray SceneGraphBackend::namedBackend(const std::function<QByteArray(const char*)>& environment)
{
    const QByteArray backend = environment("QT_QUICK_BACKEND");
    // QT_QUICK_BACKEND takes precedence; QMLSCENE_DEVICE is read only when that is empty.
    return backend.isEmpty() ? environment("QMLSCENE_DEVICE") : backend;
}

QString SceneGraphBackend::openGlRenderer()
{
    // The default format is used; the context and surface are destroyed on return.
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // glGetString needs a current context, so a surface must exist first; any failure reads as no
    // OpenGL, and decide then chooses software.
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

} // namespace Utils
