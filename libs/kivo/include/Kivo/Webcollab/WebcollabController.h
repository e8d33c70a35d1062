#pragma once

#include <QColor>
#include <QObject>

namespace Kivo {
namespace Webcollab {

// The session's web collaboration: what the shares of the signed-in user have in common.
// The program hands it the colour that a share's surroundings are drawn in.
class WebcollabController : public QObject
{
    Q_OBJECT

public:
    explicit WebcollabController(QObject* parent = nullptr);

    QColor backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(const QColor& color) { m_BackgroundColor = color; }

private:
    QColor m_BackgroundColor;
};

} // namespace Webcollab
} // namespace Kivo
