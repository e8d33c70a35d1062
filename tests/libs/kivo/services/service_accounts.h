/*
 * Loads a fixed two-account JSON description into a simulated service and signs one account in, so
 * each test starts from a known server state. ServiceAccounts holds the data. SignedInService's
 * constructor sets zero latency, loads the data, starts the sign-in and blocks until the signedIn
 * signal arrives. The second account has only credentials, which gives tests an account with no
 * services block.
 */
#pragma once

// One account with every kind of setting the REST interface keeps, signed in on a service
// of the test's own that answers without delay.

#include <Kivo/Simulation/Service.h>

#include <QByteArray>
#include <QSignalSpy>
#include <QtTest>

// The tests expect the loaded account to keep only supplementary ids 0, 2, 11, 18 and 19, and a
// single presence rule; the other entries are dropped on load.
const QByteArray ServiceAccounts = R"({ "accounts": [
  { "user": "ada@test.example", "password": "pw", "displayName": "Ada Byron",
    "contacts": [ { "id": 1, "name": "Bob", "address": "bob@test.example", "presence": 7 } ],
    "services": {
      "supplementary": [ { "id": 0, "active": false, "target": "" },
                         { "id": 2, "active": true, "target": "+15550111" },
                         { "id": 11, "active": true },
                         { "id": 18, "active": false },
                         { "id": 19, "active": false, "target": "" },
                         { "id": 42, "active": true },
                         { "id": 3, "active": true, "target": "call me" } ],
      "anywhere": { "alertAll": false, "locations": [ { "number": "+15550142", "description": "Mobile", "active": true } ] },
      "simultaneousRing": { "active": false, "doNotRingOnCall": true, "locations": [ { "number": "+15550143" } ] },
      "callCenterAgent": { "state": 1, "defaultReason": "BRK", "unavailableCodes": { "BRK": "Break", "LUN": "Lunch" },
                           "queues": [ { "id": "sales@test.example", "name": "Sales", "number": "+15550160", "joined": true },
                                       { "id": "night@test.example", "number": "+15550161", "logOffAllowed": false,
                                         "joined": true } ] },
      "presenceRules": [ { "state": 3, "action": 1, "param": "+15550101" }, { "state": 9, "action": 1 },
                         { "state": 4, "action": 2 } ] } },
  { "user": "plain@test.example", "password": "pw" } ] })";

// Each instance owns its own service, so tests that build one share no server state.
struct SignedInService
{
    explicit SignedInService(const char* user = "ada@test.example")
    {
        service.setLatency(0);
        QVERIFY(service.load(ServiceAccounts));
        // The spy exists before signIn is called, so it still catches a signedIn emitted during
        // that call.
        QSignalSpy signedIn(&service, &Kivo::Simulation::Service::signedIn);
        service.signIn(QString::fromLatin1(user), QStringLiteral("pw"));
        // A failed QVERIFY here returns only from the constructor, and the test that built the
        // object goes on running.
        QVERIFY(signedIn.wait());
    }
    Kivo::Simulation::Service service;
};
