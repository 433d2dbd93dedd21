#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points the per-user folder (XDG_DATA_HOME) and HOME to a fresh temporary folder for its
// lifetime.
class TemporaryUserFolder {
public:
    TemporaryUserFolder()
        : oldData_(qgetenv("XDG_DATA_HOME")), oldHome_(qgetenv("HOME"))
    {
        qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("HOME", dir_.path().toLocal8Bit());
    }
    ~TemporaryUserFolder()
    {
        qputenv("XDG_DATA_HOME", oldData_);
        qputenv("HOME", oldHome_);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldData_;
    QByteArray oldHome_;
};
