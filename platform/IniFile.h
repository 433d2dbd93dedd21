// INI settings and task files: reading, writing and the size limit on what is read.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Settings and task files are small: a larger one is refused before it is read.
inline constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024;

// Why an existing file cannot be read as a settings or task file ("it is a folder", "it is not
// a regular file", "it is larger than 4 MiB ..."), or the empty text when it can.
QString SettingsFileProblem(const QString& fileName);
// Raises FileError (Cannot read "<file>": <problem>.) when SettingsFileProblem names one.
void CheckSettingsFile(const QString& fileName);
// The whole file, after CheckSettingsFile; raises FileError when it cannot be read.
QByteArray ReadSettingsFile(const QString& fileName);

// Reader and writer of INI files that keeps a file as its author wrote it.
//
// - Section and key names are matched without regard to case.
// - Values are kept raw: no quoting or escaping; blanks around names and values are ignored.
// - Lines of other sections and keys, comments and blank lines stay in place and in order.
// - A new key goes at the end of its section (before its trailing blank lines); a new
//   section at the end of the file, after one blank line.
// - Files are read as UTF-8 (a byte-order mark is skipped) with CR LF, LF or CR line ends,
//   and written as UTF-8 with CR LF.
// - Every write reaches the disk at once (writes made inside writeTogether, once at its end);
//   missing folders are created.
//
// The file is read once, when the object is made; make a new object to see later changes. A
// file that is not a regular file or is larger than kMaxSettingsFileBytes raises FileError.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return fileName_; }

    // Files holding secrets are created (and rewritten) readable by their owner only.
    void setOwnerOnly(bool ownerOnly) { ownerOnly_ = ownerOnly; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The writer's boolean rule: true exactly when the value starts with "1";
    // an empty or missing value gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    // The value as a read gives it back after writeString: on one line, trimmed.
    static QString storedValue(const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, int value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // "name=value" for every key of the section, in file order.
    QStringList sectionValues(const QString& section) const;

    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Runs `writes` (calls on this object) with the saving held back, then saves once: the file
    // changes once, or not at all (and the object is as before) when `writes` raises.
    void writeTogether(const std::function<void()>& writes);

private:
    struct Range {
        int header = -1; // index of the "[name]" line, -1 when the section is missing
        int end = -1;    // one past the last line of the section
    };

    Range findSection(const QString& section) const;
    int findKey(const Range& range, const QString& key) const;
    void save();

    QString fileName_;
    QStringList lines_;
    bool ownerOnly_ = false;
    int holds_ = 0;
};
