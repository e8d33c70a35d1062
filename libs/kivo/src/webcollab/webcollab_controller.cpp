#include <Kivo/Webcollab/WebcollabController.h>

namespace Kivo {
namespace Webcollab {

WebcollabController::WebcollabController(QObject* parent)
    : QObject(parent)
{
}

} // namespace Webcollab
} // namespace Kivo
