#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace Kivo {
namespace Contacts {
class Contacts;
}
namespace Actions {

// Decides whether engine actions may be used now, and tells when that may have changed.
class Enabler : public QObject
{
    Q_OBJECT

public:
    explicit Enabler(QObject* parent = nullptr) : QObject(parent) {}

    // Whether the engine action `actionId` may be used now.
    virtual bool isEnabled(int actionId) const;

signals:
    void enable(const Kivo::Actions::Enabler* enabler);
};

// Desktop sharing: usable unless the web collaboration service refused the user's
// credentials or could not be reached.
class WebcollabEnabler : public Enabler
{
    Q_OBJECT

public:
    using Enabler::Enabler;

    bool isEnabled(int actionId) const override;
    bool hasAuthorizationFailed() const { return m_AuthorizationFailed; }
    bool hasConnectionFailed() const { return m_ConnectionFailed; }

    // What the web collaboration service answered last.
    void setAuthorizationFailed(bool failed);
    void setConnectionFailed(bool failed);

private:
    bool m_AuthorizationFailed = false;
    bool m_ConnectionFailed = false;
};

// The actions that change the contact list (favourites, subscriptions, a contact's details,
// adding and deleting contacts): usable only while the service takes changes of the list.
// Every other action is left to the other enablers.
class ContactListEnabler : public Enabler
{
    Q_OBJECT

public:
    explicit ContactListEnabler(Contacts::Contacts* contacts, QObject* parent = nullptr);

    bool isEnabled(int actionId) const override;

private:
    static bool changesContactList(int actionId);

    QPointer<Contacts::Contacts> m_Contacts;
};

// The service's feature codes for taking back a parked call and for pulling a call over
// from another device of the user: a call to one of them stands for that service.
class CallServicesEnabler : public Enabler
{
    Q_OBJECT

public:
    using Enabler::Enabler;

    QString getRetrieveCallParkCode() const;
    QString getCallPullCode() const;
};

} // namespace Actions
} // namespace Kivo
