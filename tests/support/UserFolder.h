#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points the per-user folder (XDG_DATA_HOME, as path() + "/data") and HOME to a fresh temporary
// folder for its lifetime, and restores both afterwards (unset when they were unset).
class TemporaryUserFolder {
public:
    TemporaryUserFolder()
    {
        save("XDG_DATA_HOME", oldData_, hadData_);
        save("HOME", oldHome_, hadHome_);
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("HOME", dir_.path().toLocal8Bit());
    }
    ~TemporaryUserFolder()
    {
        restore("XDG_DATA_HOME", oldData_, hadData_);
        restore("HOME", oldHome_, hadHome_);
    }
    TemporaryUserFolder(const TemporaryUserFolder&) = delete;
    TemporaryUserFolder& operator=(const TemporaryUserFolder&) = delete;

    QString path() const { return dir_.path(); }
    // What XDG_DATA_HOME points to: the per-user folder is its "Vantrel" sub-folder.
    QString dataHome() const { return dir_.path() + QStringLiteral("/data"); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    static void save(const char* name, QByteArray& value, bool& wasSet)
    {
        value = qgetenv(name);
        wasSet = qEnvironmentVariableIsSet(name);
    }
    static void restore(const char* name, const QByteArray& value, bool wasSet)
    {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir dir_;
    QByteArray oldData_, oldHome_;
    bool hadData_ = false, hadHome_ = false;
};
