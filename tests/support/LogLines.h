// Collects this program's log lines while it lives, from whichever thread logs
// them, with the given logging rules in force; one at a time.
#pragma once

#include <QLoggingCategory>
#include <QStringList>

#include <mutex>

class LogLines {
public:
    // Keeps the lines of the categories whose names start with prefix.
    explicit LogLines(const QString& rules = QString(), QByteArray prefix = "hanepo.")
    {
        const std::lock_guard lock(mutex_);
        lines_.clear();
        prefix_ = std::move(prefix);
        QLoggingCategory::setFilterRules(rules);
        previous_ = qInstallMessageHandler(keep);
    }
    ~LogLines()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines() const
    {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        const std::lock_guard lock(mutex_);
        if (QByteArrayView(context.category).startsWith(prefix_))
            lines_.append(message);
    }

    QtMessageHandler previous_ = nullptr;
    static inline std::mutex mutex_;
    static inline QByteArray prefix_;
    static inline QStringList lines_;
};
