/*
 * Puts the collaboration engine's frame viewer widget over a QML item to show an application
 * share. The constructor listens to the controller and the session manager and queues
 * onManagerReady, which looks up the current view's content item. showContent then finds the share
 * and creates the viewer, or marks the content as pending so that a later sigContentOpened tries
 * again. Size changes of the item reach the viewer, and closing content deactivates the viewer and
 * may end the session.
 */
#include "libqml/items/viewshare.h"

#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/items/item_widget_host.h"
#include "libqml/utils/style.h"

#include <Kivo/Webcollab/TAppShare.h>
#include <Kivo/Webcollab/TAppShareMgr.h>
#include <Kivo/Webcollab/TFrameViewer.h>
#include <Kivo/Webcollab/TSessionMgr.h>
#include <Kivo/Webcollab/WebcollabControllerOld.h>

#include <QGraphicsSceneResizeEvent>
#include <QPalette>

namespace QML {

using Kivo::Webcollab::TAppShare;
using Kivo::Webcollab::TAppShareMgr;
using Kivo::Webcollab::TContentItem;
using Kivo::Webcollab::TFrameViewer;
using Kivo::Webcollab::TSessionMgr;
using Kivo::Webcollab::WebcollabControllerOld;

ViewShare::ViewShare(QQuickItem* parent)
    : QQuickItem(parent)
    , m_Controller(WebcollabControllerOld::Get())
{
    if (m_Controller) {
        connect(m_Controller, &QObject::destroyed, this, &ViewShare::webcollabControllerDestroyed);
        connect(m_Controller, &WebcollabControllerOld::shareStopped, this, &ViewShare::shareStopped);
    } else {
        LOG_WARNING << "No collaboration controller: the share cannot be shown";
    }
    if (TSessionMgr* session = TSessionMgr::Get()) {
        connect(session, &TSessionMgr::sigContentOpened, this, &ViewShare::onContentOpened);
        connect(session, &TSessionMgr::sigContentClosed, this, &ViewShare::onContentClosed);
    }
    // Queued, so the lookup runs from the event loop after the constructor has returned rather
    // than inside it.
    QMetaObject::invokeMethod(this, "onManagerReady", Qt::QueuedConnection, Q_ARG(bool, true));
}

ViewShare::~ViewShare()
{
    // While a share is still active the full stop runs; otherwise a manager that is running is
    // only cleaned up. m_Viewer is a QPointer, so a viewer already destroyed elsewhere is deleted
    // as null.
    TAppShareMgr* manager = m_Controller ? m_Controller->shareManager() : nullptr;
    if (manager) {
        if (manager->activeShare())
            CleanUpShare();
        else if (manager->isRunning())
            manager->Cleanup(false);
    }
    delete m_Viewer;
}

TFrameViewer* ViewShare::viewer() const
{
    return m_Viewer;
}

void ViewShare::webcollabControllerDestroyed()
{
    m_Controller = nullptr;
}

bool ViewShare::createdByOthers(const TContentItem& item) const
{
    const TSessionMgr* session = TSessionMgr::Get();
    // With no session manager, every content counts as created by others.
    return !session || item.creatorId() != session->localUser().id();
}

void ViewShare::onManagerReady(bool ready)
{
    if (ready)
        getContentItem();
}

void ViewShare::getContentItem()
{
    // If the current view has no content item, m_ContentItem keeps its earlier value and
    // showContent decides with that value.
    if (m_Controller && !m_Controller->currentViewId().isEmpty()) {
        const auto items = m_Controller->contentItems();
        const auto found = items.constFind(m_Controller->currentViewId());
        if (found != items.constEnd())
            m_ContentItem = found.value();
    }
    showContent();
}

void ViewShare::showContent()
{
    if (!m_ContentItem.isValid()) {
        m_ContentPending = true;
        return;
    }
    TAppShareMgr* manager = m_Controller ? m_Controller->shareManager() : nullptr;
    m_Share = manager ? manager->appShare(m_ContentItem.contextId(), TAppShareMgr::ApplicationShare) : nullptr;
    if (!m_Share)
        return;
    // Content of other users is first resolved through the session, and its share is asked for a
    // baseline.
    if (createdByOthers(m_ContentItem)) {
        if (TSessionMgr* session = TSessionMgr::Get())
            m_ContentItem = session->resolveContent(m_ContentItem);
        m_Share->requestBaseline();
    }
    if (!m_Share->isPresentedLocally())
        createView(m_Share);
}

void ViewShare::createView(TAppShare* share)
{
    // A content opened again keeps the viewer it already has.
    if (m_Viewer)
        return;
    // The item's geometry is cut to whole pixels and used both to size and to activate the viewer.
    // The palette is set before the colour signal is connected, so the first colours do not wait
    // for a theme change.
    const QSize size(static_cast<int>(width()), static_cast<int>(height()));
    m_Viewer = new TFrameViewer(share, ViewerZoomMode);
    m_Viewer->setShareId(share->id());
    connect(m_Viewer, &TFrameViewer::sigUpdate, this, &ViewShare::onUpdateTriggered);
    m_Viewer->resize(size);
    m_Viewer->activate(size);
    m_Viewer->setFocus();
    m_Viewer->setAutoFillBackground(true);
    m_Host = new ItemWidgetHost(this, m_Viewer);
    onStyleChanged();
    m_Viewer->setObjectName(QLatin1String(ViewerName));
    if (Style* style = Style::instance())
        CHECKED_CONNECT(style, SIGNAL(colorsChanged()), SLOT(onStyleChanged()));
    emit shareStarted();
}

void ViewShare::onStyleChanged()
{
    ASSERT_RETURN(m_Viewer);
    const Style* style = Style::instance();
    if (!style)
        return;
    m_Viewer->setPalette(QPalette(style->color(QStringLiteral("darkBackground"))));
}

void ViewShare::resizeViewShare(int width, int height)
{
    // Only shares of others follow this request. The ratio comes from the size the viewer actually
    // took: 1280 by 720 gives about 1.778, and aspectRatioChanged fires only when that differs
    // from the stored value. A zero height stops before the division.
    if (!m_Viewer || !createdByOthers(m_ContentItem))
        return;
    m_Viewer->resize(width, height);
    if (m_Viewer->height() <= 0)
        return;
    const double ratio = double(m_Viewer->width()) / m_Viewer->height();
    if (qFuzzyCompare(ratio, m_AspectRatio))
        return;
    m_AspectRatio = ratio;
    emit aspectRatioChanged();
}

void ViewShare::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    // Moves of the item are ignored; only a size change is wrapped in a scene resize event and
    // passed to onResizeEvent.
    if (newGeometry.size() == oldGeometry.size())
        return;
    QGraphicsSceneResizeEvent resized;
    resized.setOldSize(oldGeometry.size());
    resized.setNewSize(newGeometry.size());
    onResizeEvent(&resized);
}

void ViewShare::onResizeEvent(QGraphicsSceneResizeEvent* event)
{
    if (m_Viewer && event)
        m_Viewer->resize(event->newSize().toSize());
}

void ViewShare::onUpdateTriggered(QRect& area)
{
    if (m_Viewer)
        m_Viewer->update(area);
}

void ViewShare::onContentOpened(TContentItem item)
{
    // Still waiting after an opened content without a share: the next one may have it.
    if (!m_ContentPending)
        return;
    m_ContentItem = item;
    showContent();
}

void ViewShare::onContentClosed(TContentItem item)
{
    // Every closed content stops the viewer and reports shareStopped; only content of others also
    // clears the pending flag and ends the session.
    if (m_Viewer)
        m_Viewer->deactivate();
    emit shareStopped();
    if (createdByOthers(item)) {
        m_ContentPending = false;
        emit endSession();
    }
}

void ViewShare::CleanUpShare()
{
    // Nothing happens unless a content item, a share and the controller are all present. The
    // manager is then stopped before its active share is deleted.
    if (!m_ContentItem.isValid() || !m_Share || !m_Controller)
        return;
    TAppShareMgr* manager = m_Controller->shareManager();
    if (!manager)
        return;
    manager->Stop(true);
    manager->deleteActiveShare();
}

} // namespace QML
