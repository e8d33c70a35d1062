#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>

#include <sys/types.h>
#include <unistd.h>

// What each thread of this process has done so far, read from /proc/self/task: how often it
// went to sleep (voluntary context switches: one per wake-up that ended in a wait again) and
// the processor time it had. Two readings give every thread's wake-ups in between, the main
// thread's included, whichever library made the thread.
class ThreadActivity
{
public:
    struct Thread
    {
        QString name;
        qint64 sleeps = 0;
        qint64 cpuNs = 0;
    };

    static QMap<qint64, Thread> read()
    {
        QMap<qint64, Thread> threads;
        const QStringList ids = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& id : ids) {
            const QString folder = "/proc/self/task/" + id + '/';
            Thread thread;
            thread.name = QString::fromUtf8(contents(folder + "comm")).trimmed();
            for (const QByteArray& line : contents(folder + "status").split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    thread.sleeps = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
            thread.cpuNs = contents(folder + "schedstat").split(' ').value(0).toLongLong();
            threads.insert(id.toLongLong(), thread);
        }
        return threads;
    }

    // "name:wake-ups:cpu-ms" of every thread that woke between the readings (one that began
    // in between counts from nothing), the busiest first; `discount` wake-ups of the main
    // thread are the caller's own. The total goes to `total`.
    static QString woken(const QMap<qint64, Thread>& before, const QMap<qint64, Thread>& after, qint64 discount,
                         qint64* total)
    {
        struct Woken
        {
            QString name;
            qint64 wakeUps;
            double cpuMs;
        };
        QList<Woken> list;
        *total = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const Thread start = before.value(it.key());
            qint64 wakeUps = it->sleeps - start.sleeps;
            if (it.key() == qint64(::getpid()))
                wakeUps = qMax<qint64>(0, wakeUps - discount);
            if (wakeUps <= 0)
                continue;
            *total += wakeUps;
            list.append({it->name.isEmpty() ? QString::number(it.key()) : it->name, wakeUps,
                         (it->cpuNs - start.cpuNs) / 1e6});
        }
        std::sort(list.begin(), list.end(), [](const Woken& a, const Woken& b) { return a.wakeUps > b.wakeUps; });
        QStringList parts;
        for (const Woken& thread : qAsConst(list))
            parts << QString("%1:%2:%3").arg(QString(thread.name).replace(' ', '_')).arg(thread.wakeUps).arg(thread.cpuMs, 0, 'f', 1);
        return parts.isEmpty() ? QStringLiteral("-") : parts.join(',');
    }

private:
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
