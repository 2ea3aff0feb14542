// Sets environment variables for one test and puts the old values back after it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class Environment {
public:
    Environment() = default;
    // A copy would put the same old values back a second time, at the end of its own life.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment()
    {
        for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
            // Null means the variable was not set before, which differs from set but empty, so it
            // is removed again.
            if (it.value().isNull())
                qunsetenv(it.key());
            else
                qputenv(it.key(), it.value());
        }
    }

    void set(const char* name, const QString& value)
    {
        // Only the value from before the first change is kept. Setting LANG four times still
        // restores the original.
        if (!saved_.contains(name))
            saved_.insert(name, qgetenv(name));
        qputenv(name, value.toUtf8());
    }

private:
    QHash<const char*, QByteArray> saved_;
};
