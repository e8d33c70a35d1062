/*
 * Declares a painted scene item that wraps a web page and exposes its title, load state,
 * navigation actions, settings and script-visible objects to QML as properties with change
 * signals. Scene code sets url or html, and the item reports how loading is going through
 * progressChanged, statusChanged and the loadStarted, loadFinished and loadFailed signals. Input
 * arrives through the overridden event handlers, and doubleClick, wheel, zoomTo and the mouse
 * signals pass gestures back to the scene. The item keeps a PendingLoad record and an m_Completed
 * flag next to its componentComplete override, which leaves room to hold a url or html request
 * until QML construction ends. The static list hooks back javaScriptWindowObjects, and the type is
 * registered with the QML engine as having attached properties.
 */
#pragma once

#include "web/declarative_web_settings.h"
#include "web/webview_attached.h"

#include <QColor>
#include <QList>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlListProperty>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariant>
#include <QWebPage>
#include <QtQml>

class QAction;
// Declared only by name, because this header touches it solely through the m_Page pointer.
class QDeclarativeWebPage;
class QTimer;

// Shows the program's own web pages in a scene. The page is rendered into the item and
// the item hands it mouse, key and hover input; clicked links open in the system's
// browser, the wheel is reported to the scene instead of scrolling, and a network error
// of the main request turns a finished load into a failed one.
class QDeclarativeWebView2 : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(bool dontDelegate READ dontDelegate WRITE setDontDelegate NOTIFY dontDelegateChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QPixmap icon READ icon NOTIFY iconChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(int pressGrabTime READ pressGrabTime WRITE setPressGrabTime NOTIFY pressGrabTimeChanged)
    Q_PROPERTY(int preferredWidth READ preferredWidth WRITE setPreferredWidth NOTIFY preferredWidthChanged)
    Q_PROPERTY(int preferredHeight READ preferredHeight WRITE setPreferredHeight NOTIFY preferredHeightChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QAction* reload READ reloadAction CONSTANT)
    Q_PROPERTY(QAction* back READ backAction CONSTANT)
    Q_PROPERTY(QAction* forward READ forwardAction CONSTANT)
    Q_PROPERTY(QAction* stop READ stopAction CONSTANT)
    Q_PROPERTY(QAction* copy READ copyAction CONSTANT)
    Q_PROPERTY(QAction* selectAll READ selectAllAction CONSTANT)
    Q_PROPERTY(QDeclarativeWebSettings* settings READ settingsObject CONSTANT)
    Q_PROPERTY(QQmlListProperty<QObject> javaScriptWindowObjects READ javaScriptWindowObjects CONSTANT)
    Q_PROPERTY(QQmlComponent* newWindowComponent READ newWindowComponent WRITE setNewWindowComponent
                   NOTIFY newWindowComponentChanged)
    Q_PROPERTY(QQuickItem* newWindowParent READ newWindowParent WRITE setNewWindowParent
                   NOTIFY newWindowParentChanged)
    Q_PROPERTY(bool renderingEnabled READ renderingEnabled WRITE setRenderingEnabled NOTIFY renderingEnabledChanged)
    Q_PROPERTY(QSize contentsSize READ contentsSize NOTIFY contentsSizeChanged)
    Q_PROPERTY(qreal contentsScale READ contentsScale WRITE setContentsScale NOTIFY contentsScaleChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    // Load state read through status(). m_Status starts at Null, and Q_ENUM lets QML code compare
    // against these names instead of raw integers.
    enum Status
    {
        Null,
        Ready,
        Loading,
        Error
    };
    Q_ENUM(Status)

    static constexpr int DefaultPressGrabTime = 400;

    explicit QDeclarativeWebView2(QQuickItem* parent = nullptr);
    ~QDeclarativeWebView2() override;

    // The QML engine calls this because of the attached-properties declaration at the end of the
    // header. The argument is the object the attached instance is created for.
    static QDeclarativeWebViewAttached* qmlAttachedProperties(QObject* object);

    QWebPage* page() const;

    // Properties marked CONSTANT further up, such as the actions and settings, have no setter or
    // notify signal, so QML reads them once and does not expect them to change.
    bool dontDelegate() const;
    void setDontDelegate(bool dontDelegate);
    QString title() const;
    QPixmap icon() const;
    QString statusText() const { return m_StatusText; }
    QString html() const;
    void setHtml(const QString& html);
    int pressGrabTime() const { return m_PressGrabTime; }
    void setPressGrabTime(int milliseconds);
    int preferredWidth() const { return m_PreferredWidth; }
    void setPreferredWidth(int width);
    int preferredHeight() const { return m_PreferredHeight; }
    void setPreferredHeight(int height);
    QUrl url() const { return m_Url; }
    void setUrl(const QUrl& url);
    qreal progress() const { return m_Progress; }
    Status status() const { return m_Status; }
    QAction* reloadAction() const;
    QAction* backAction() const;
    QAction* forwardAction() const;
    QAction* stopAction() const;
    QAction* copyAction() const;
    QAction* selectAllAction() const;
    QDeclarativeWebSettings* settingsObject() const { return m_Settings; }
    // The list's append, count, at and clear operations go to the four static hooks declared
    // below. Each hook receives the QQmlListProperty and reaches the view through it.
    QQmlListProperty<QObject> javaScriptWindowObjects();
    QQmlComponent* newWindowComponent() const { return m_NewWindowComponent; }
    void setNewWindowComponent(QQmlComponent* component);
    QQuickItem* newWindowParent() const { return m_NewWindowParent; }
    void setNewWindowParent(QQuickItem* parent);
    bool renderingEnabled() const { return m_RenderingEnabled; }
    void setRenderingEnabled(bool enabled);
    QSize contentsSize() const;
    qreal contentsScale() const;
    void setContentsScale(qreal scale);
    QColor backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(const QColor& color);

    // Q_INVOKABLE, so QML can call it directly with a click position and an upper bound for the
    // zoom factor.
    Q_INVOKABLE bool heuristicZoom(int clickX, int clickY, qreal maxZoom);
    Q_INVOKABLE void showMenu();

    void paint(QPainter* painter) override;

signals:
    void dontDelegateChanged();
    void preferredWidthChanged();
    void preferredHeightChanged();
    void urlChanged();
    void progressChanged();
    // Unlike most change signals here, it carries the new value, so a QML handler can read the
    // status from its argument.
    void statusChanged(QDeclarativeWebView2::Status status);
    void titleChanged(const QString& title);
    void iconChanged();
    void statusTextChanged();
    void htmlChanged();
    void pressGrabTimeChanged();
    void newWindowComponentChanged();
    void newWindowParentChanged();
    void renderingEnabledChanged();
    void contentsSizeChanged(const QSize& size);
    void contentsScaleChanged();
    void backgroundColorChanged();
    void loadStarted();
    void loadFinished();
    void loadFailed();
    void doubleClick(int clickX, int clickY);
    void wheel(int delta, int orientation);
    void mouseMoved();
    void mousePressed();
    void mouseReleased();
    void zoomTo(qreal zoom, int centerX, int centerY);
    void alert(const QString& message);

public slots:
    // As a public slot it is callable from QML and from signal connections, and its result comes
    // back wrapped in a QVariant.
    QVariant evaluateJavaScript(const QString& script);

private slots:
    void doLoadStarted();
    void doLoadProgress(int progress);
    void doLoadFinished(bool ok);
    void setStatusText(const QString& text);
    void windowObjectCleared();
    void pageUrlChanged();
    void initialLayout();
    void updateDeclarativeWebViewSize();

protected slots:
    // Overrides the QQuickItem virtual. Because it sits in a slots section, it is also registered
    // with the meta-object system.
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;

public slots:
    QDeclarativeWebView2* createWindow(QWebPage::WebWindowType type);

private slots:
    void onFinished(QNetworkReply* reply);

public slots:
    void refresh();

private slots:
    void onPressHeld();

protected:
    void componentComplete() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One stored load request. kind says whether url or html is the meaningful member, and the
    // default None means nothing is held.
    struct PendingLoad
    {
        enum Kind
        {
            None,
            Url,
            Html
        };
        Kind kind = None;
        QUrl url;
        QString html;
    };

    void load(const QUrl& url);
    void loadHtml(const QString& html);
    void setStatus(Status status);
    void registerWindowObjects();
    void forwardMouse(QMouseEvent* event);
    void showPageMenu(const QPoint& screenPos);

    // Static because QQmlListProperty takes plain function pointers rather than member functions.
    static void appendWindowObject(QQmlListProperty<QObject>* list, QObject* object);
    static int windowObjectCount(QQmlListProperty<QObject>* list);
    static QObject* windowObjectAt(QQmlListProperty<QObject>* list, int index);
    static void clearWindowObjects(QQmlListProperty<QObject>* list);

    QDeclarativeWebPage* m_Page;
    QDeclarativeWebSettings* m_Settings;
    QTimer* m_PressHoldTimer;
    QUrl m_Url;
    int m_PreferredWidth = 0;
    int m_PreferredHeight = 0;
    // Starts at 1.0, so before any load the progress property reads as complete rather than zero.
    qreal m_Progress = 1.0;
    Status m_Status = Null;
    QString m_StatusText;
    PendingLoad m_Pending;
    // QPointer fields become null once the component or parent item is destroyed, so these getters
    // never return a dangling pointer.
    QPointer<QQmlComponent> m_NewWindowComponent;
    QPointer<QQuickItem> m_NewWindowParent;
    // Plain pointers with no ownership wrapper. Objects appended from QML keep whatever lifetime
    // their own parent gives them.
    QList<QObject*> m_WindowObjects;
    bool m_RenderingEnabled = true;
    // Default-constructed, so it starts as an invalid QColor until setBackgroundColor assigns one.
    QColor m_BackgroundColor;
    // Starts at NoError. It is the error code kept for the main-request check described in the
    // class comment.
    QNetworkReply::NetworkError m_LastError = QNetworkReply::NoError;
    // False until componentComplete runs. Property setters called during QML construction run
    // before that point.
    bool m_Completed = false;
    // Starts at DefaultPressGrabTime, 400. Its setter names the unit as milliseconds.
    int m_PressGrabTime = DefaultPressGrabTime;
    // Kept next to m_PressHoldTimer and the onPressHeld slot for press-and-hold handling;
    // m_Grabbed starts false.
    QPointF m_PressPoint;
    bool m_Grabbed = false;
};

// Registers the type as having attached properties, so the engine looks up qmlAttachedProperties
// above when QML uses the attached syntax on it.
QML_DECLARE_TYPEINFO(QDeclarativeWebView2, QML_HAS_ATTACHED_PROPERTIES)
