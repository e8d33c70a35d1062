/*
 * Keeps the call classifications in a string model owned by the controller, and the chat
 * classification as a plain string.
 */
#include <Kivo/Controllers/SecurityClassificationController.h>

namespace Kivo {
namespace Controllers {

SecurityClassificationController::SecurityClassificationController(QObject* parent)
    : QObject(parent)
    , m_CallModel(new QStringListModel(this))
{
}

void SecurityClassificationController::setClassifications(const QStringList& call, const QString& chat)
{
    // Equal values skip setStringList, which would reset the model.
    if (call == m_CallModel->stringList() && chat == m_Chat)
        return;
    m_CallModel->setStringList(call);
    m_Chat = chat;
}

} // namespace Controllers
} // namespace Kivo
