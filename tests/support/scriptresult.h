#pragma once

#include <QObject>
#include <QVariant>

namespace zelmora::testing {

// Receives the result of a script run in a web view.
class ScriptResult : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    QVariant value;
    Q_INVOKABLE void set(const QVariant &result)
    {
        value = result;
        done = true;
    }
};

} // namespace zelmora::testing
