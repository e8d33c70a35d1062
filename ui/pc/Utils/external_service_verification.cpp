#include "Utils/external_service_verification.h"

#include "Dialogs/message_window.h"
#include "Utils/desktop_opener.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Settings.h>
#include <Kivo/Utils/SystemInfo.h>
#include <Tesk/Printable.h>

#include <QAuthenticator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <cmath>

namespace Utils {

namespace {

// A status request follows the one before no sooner than this, whatever ended it.
constexpr int StatusRetryPauseMs = 2000;
// A session is an object of three short texts, a status answer a line of a few fields, and
// the status stream a few of them until the verdict: more than this of any is no
// verification service, and reading on would only cost the user time, memory and log.
constexpr qint64 MaxSessionReplyBytes = 64 * 1024;
constexpr int MaxStatusAnswerBytes = 64 * 1024;
constexpr qint64 MaxStatusStreamBytes = 1024 * 1024;
// Of a reply's body, only so much goes into the log.
constexpr int MaxLoggedBodyBytes = 4096;

// The code of a status answer; none when the answer has no whole number for it.
std::optional<int> statusCode(const QJsonObject& answer)
{
    const QJsonValue code = answer.value("statusCode");
    const double value = code.toDouble(0.5);
    if (!code.isDouble() || value != std::floor(value) || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

ExternalServiceVerification::ExternalServiceVerification(QObject* parent)
    : QObject(parent)
    , m_Network(new QNetworkAccessManager(this))
    , m_StatusRetry(new QTimer(this))
    , m_SessionRead(MaxSessionReplyBytes)
    , m_StatusRead(MaxStatusStreamBytes)
    , m_StatusStream(MaxStatusAnswerBytes)
{
    m_StatusRetry->setSingleShot(true);
    connect(m_StatusRetry, &QTimer::timeout, this, &ExternalServiceVerification::waitForStatus);
    LOG_INFO << "Constructing external service verification";
    CHECKED_CONNECT(m_Network, SIGNAL(authenticationRequired(QNetworkReply*, QAuthenticator*)),
                    SLOT(authenticationRequired(QNetworkReply*, QAuthenticator*)));
    CHECKED_CONNECT(m_Network, SIGNAL(sslErrors(QNetworkReply*, QList<QSslError>)),
                    SLOT(onSslErrors(QNetworkReply*, QList<QSslError>)));
}

ExternalServiceVerification::~ExternalServiceVerification()
{
    LOG_INFO << "Destructing external service verification";
    dropReply();
}

void ExternalServiceVerification::setCredentials(const QString& userName, const QString& password)
{
    m_UserName = userName;
    m_Password = password;
}

QString ExternalServiceVerification::stateName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(m_State));
}

void ExternalServiceVerification::setState(State state)
{
    m_State = state;
}

void ExternalServiceVerification::start()
{
    LOG_INFO << "Entering function";
    if (m_ServiceUrl.isEmpty()) {
        LOG_ERROR << "Cannot start external service verification, because the configured URL is empty";
        return;
    }
    delete m_WaitingWindow.data();
    delete m_QuestionWindow.data();
    setState(None);
    m_QuestionWindow = Dialogs::MessageWindow::showQuestion(
        tr("Address Verification"), tr("Do you need to update your address?"), false,
        QDialogButtonBox::Yes | QDialogButtonBox::No, false, true);
    CHECKED_CONNECT(m_QuestionWindow, SIGNAL(messageAccepted(bool)), this, SLOT(accepted()));
}

void ExternalServiceVerification::update()
{
    if (m_QuestionWindow) {
        LOG_ERROR << "Trying to update while still confirming";
        return;
    }
    setState(None);
    accepted();
}

void ExternalServiceVerification::accepted()
{
    LOG_INFO << "Entering function";
    m_WaitingWindow = Dialogs::MessageWindow::showQuestion(
        tr("Waiting..."), tr("After your address has been updated you will be able to proceed."), false,
        QDialogButtonBox::Cancel, false, true);
    CHECKED_CONNECT(m_WaitingWindow, SIGNAL(closed()), this, SLOT(closed()));
    CHECKED_CONNECT(m_WaitingWindow, SIGNAL(messageRejected(bool)), this, SLOT(stop()));
    CHECKED_CONNECT(m_WaitingWindow, SIGNAL(messageRejected(bool)), this, SIGNAL(verificationFailed()));
    CHECKED_CONNECT(this, SIGNAL(verificationFailed()), m_WaitingWindow, SLOT(deleteLater()));
    CHECKED_CONNECT(this, SIGNAL(verificationSuccessful()), m_WaitingWindow, SLOT(deleteLater()));

    // An update while a request is still out starts over rather than leave it streaming.
    dropReply();
    m_SessionRead.clear();
    m_Reply = get(m_ServiceUrl);
    CHECKED_CONNECT(m_Reply, SIGNAL(finished()), this, SLOT(finished()));
    CHECKED_CONNECT(m_Reply, SIGNAL(errorOccurred(QNetworkReply::NetworkError)), this,
                    SLOT(error(QNetworkReply::NetworkError)));
    // Read as it arrives, so that a reply past its bound is given up without waiting for its end.
    CHECKED_CONNECT(m_Reply, SIGNAL(readyRead()), this, SLOT(readSession()));
    setState(FetchingSession);
}

QNetworkReply* ExternalServiceVerification::get(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("User-Agent", Kivo::Utils::userAgent().toUtf8());
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = m_Network->get(request);
    // Holds the network layer back from reading far ahead of this reader.
    reply->setReadBufferSize(Tesk::BoundedRead::PieceBytes);
    return reply;
}

void ExternalServiceVerification::finished()
{
    LOG_INFO << "Entering function";
    if (m_State == Finished)
        return;
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!m_Reply || (reply && reply != m_Reply)) {
        // A reply that is no longer the current one has nothing more to say.
        if (!m_Reply)
            emit verificationFailed();
        return;
    }
    // The end of a reply may still hold the status verdict, or pass a bound; whoever hears a
    // verdict may delete this object.
    const QPointer<ExternalServiceVerification> alive(this);
    if (m_State == WaitingStatus)
        readStatus();
    else if (m_State == FetchingSession)
        readSession();
    if (!alive || !m_Reply)
        return;
    reply = m_Reply;
    // Dropped before deleteLater() so that nothing later aborts or reads a deleted reply.
    m_Reply = nullptr;
    const QByteArray body = m_State == FetchingSession ? m_SessionRead.kept() : QByteArray();
    LOG_INFO << "http status: " << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    LOG_INFO << "data: " << Tesk::printableBytes(body.left(MaxLoggedBodyBytes));
    reply->deleteLater();
    LOG_INFO << "State: " << stateName();

    switch (m_State) {
    case FetchingSession: {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            LOG_ERROR << "Session reply is not a JSON object: " << parseError.errorString();
            emit verificationFailed();
            return;
        }
        const QJsonObject object = document.object();
        const QString redirectUrl = object.value("redirect_url").toString();
        m_StatusUrl = object.value("status_url").toString();
        const QString token = object.value("token").toString();
        LOG_INFO << "redirectUrl: " << Tesk::printable(redirectUrl);
        LOG_INFO << "m_StatusUrl: " << Tesk::printable(m_StatusUrl);
        LOG_INFO << "token: " << Tesk::printable(token);
        // The credentials go into the page's address, and the address goes to the system's
        // handler of its scheme: only a web page may have them.
        QUrl page(redirectUrl);
        const QString scheme = page.scheme().toLower();
        if (!page.isValid() || (scheme != "http" && scheme != "https")) {
            LOG_ERROR << "Session reply names no web page to open";
            emit verificationFailed();
            return;
        }
        // The address carries the credentials from here on: it is never logged again.
        page.setUserName(m_UserName);
        page.setPassword(m_Password);
        DesktopOpener::open(page, tr("Update Emergency Address"), QString(), [](bool opened) {
            if (!opened)
                LOG_ERROR << "Cannot open the verification page in the browser";
        });
        waitForStatus();
        break;
    }
    case WaitingStatus:
        LOG_INFO << "Resume waiting the status " << Tesk::printable(m_StatusUrl);
        if (reply->error() != QNetworkReply::NoError) {
            LOG_ERROR << "Status request failed; asking again in " << StatusRetryPauseMs << " ms";
            m_StatusRetry->start(StatusRetryPauseMs);
        } else if (m_StatusSent.hasExpired(StatusRetryPauseMs)) {
            waitForStatus();
        } else {
            // A stream that ends at once, with nothing or nothing of use in it, would
            // otherwise be asked again hundreds of times a minute.
            const qint64 pause = StatusRetryPauseMs - m_StatusSent.elapsed();
            LOG_INFO << "Status stream ended early without a verdict; asking again in " << pause << " ms";
            m_StatusRetry->start(int(pause));
        }
        break;
    case None:
        break;
    default:
        emit verificationFailed();
        break;
    }
}

void ExternalServiceVerification::waitForStatus()
{
    LOG_INFO << "Status address: " << Tesk::printable(m_StatusUrl);
    m_StatusStream.clear();
    m_StatusRead.clear();
    m_LastStatusCode.reset();
    m_StatusSent.start();
    m_Reply = get(m_StatusUrl);
    CHECKED_CONNECT(m_Reply, SIGNAL(finished()), this, SLOT(finished()));
    CHECKED_CONNECT(m_Reply, SIGNAL(errorOccurred(QNetworkReply::NetworkError)), this,
                    SLOT(error(QNetworkReply::NetworkError)));
    CHECKED_CONNECT(m_Reply, SIGNAL(downloadProgress(qint64, qint64)), this, SLOT(downloadProgress(qint64, qint64)));
    // Progress reports are throttled; each part of the stream is read as it arrives so
    // that two verdicts never run together.
    CHECKED_CONNECT(m_Reply, SIGNAL(readyRead()), this, SLOT(readStatus()));
    setState(WaitingStatus);
}

void ExternalServiceVerification::downloadProgress(qint64 received, qint64 total)
{
    LOG_INFO << "bytesReceived: " << received << ", bytesTotal: " << total;
    readStatus();
}

void ExternalServiceVerification::readSession()
{
    if (!m_Reply || sender() != m_Reply || m_State != FetchingSession)
        return;
    if (m_SessionRead.keep(*m_Reply) == Tesk::BoundedRead::Over) {
        LOG_ERROR << "The session reply passed " << MaxSessionReplyBytes << " bytes; giving up";
        conclude(false);
    }
}

void ExternalServiceVerification::readStatus()
{
    if (!m_Reply || sender() != m_Reply)
        return;
    // A part that stops short of an answer waits in the stream for the rest of it. The
    // verdict is acted on once the reading is over: whoever hears it may delete this object.
    std::optional<bool> verdict;
    JsonObjectStream::Result stream = JsonObjectStream::Open;
    const Tesk::BoundedRead::Result read = m_StatusRead.read(*m_Reply, [&](const QByteArray& part) {
        stream = m_StatusStream.append(part, [&](const QJsonObject& answer) {
            verdict = verdictOf(answer);
            return verdict.has_value();
        });
        return stream == JsonObjectStream::Open;
    });
    if (verdict) {
        conclude(*verdict);
    } else if (stream == JsonObjectStream::TooLong) {
        LOG_ERROR << "A status answer passed " << MaxStatusAnswerBytes << " bytes; giving up";
        conclude(false);
    } else if (read == Tesk::BoundedRead::Over) {
        LOG_ERROR << "The status stream passed " << MaxStatusStreamBytes << " bytes without a verdict; giving up";
        conclude(false);
    }
}

std::optional<bool> ExternalServiceVerification::verdictOf(const QJsonObject& answer)
{
    // An answer without a code says nothing, least of all that the address is verified.
    const std::optional<int> code = statusCode(answer);
    if (!code)
        return std::nullopt;
    if (code != m_LastStatusCode)
        LOG_INFO << "Status Received: " << *code;
    m_LastStatusCode = code;
    switch (*code) {
    case 0:
        return true;
    case 1:
    case 3:
    case 5:
    case 30:
        return false;
    default:
        return std::nullopt;
    }
}

void ExternalServiceVerification::conclude(bool verified)
{
    setState(Finished);
    stop();
    if (verified)
        emit verificationSuccessful();
    else
        emit verificationFailed();
}

void ExternalServiceVerification::error(QNetworkReply::NetworkError code)
{
    LOG_INFO << "NetworkError " << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << " ("
             << int(code) << ")";
    LOG_INFO << "State: " << stateName();
    if (m_State == WaitingStatus) {
        if (code == QNetworkReply::OperationCanceledError)
            setState(None);
        else if (code == QNetworkReply::ProtocolUnknownError)
            setState(Error);
    } else if (m_State == FetchingSession) {
        setState(None);
    }
}

void ExternalServiceVerification::stop()
{
    dropReply();
    setState(None);
}

void ExternalServiceVerification::dropReply()
{
    m_StatusRetry->stop();
    if (QNetworkReply* reply = m_Reply) {
        // Cut loose first: an aborted reply reports nothing back to the flow.
        m_Reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ExternalServiceVerification::closed()
{
    if (m_State != None) {
        stop();
        emit verificationFailed();
    }
}

void ExternalServiceVerification::authenticationRequired(QNetworkReply*, QAuthenticator* authenticator)
{
    authenticator->setUser(m_UserName);
    authenticator->setPassword(m_Password);
}

void ExternalServiceVerification::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    const bool simplified = Kivo::Settings(Kivo::Settings::ApplicationSettings)
                                .value(Constants::SettingsKey::SimplifiedSslHandling, false)
                                .toBool();
    QList<QSslError> ignored;
    for (const QSslError& sslError : errors) {
        LOG_ERROR << sslError.errorString();
        if (simplified) {
            ignored.append(sslError);
            LOG_INFO << "Ignoring " << sslError.errorString();
        } else if (sslError.error() == QSslError::NoError) {
            ignored.append(sslError);
            LOG_INFO << "Ignoring QSslError::NoError";
        }
    }
    reply->ignoreSslErrors(ignored);
}

} // namespace Utils
