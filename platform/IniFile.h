#pragma once

#include <QString>
#include <QStringList>

// Reader and writer of INI files that keeps a file as its author wrote it.
//
// - Section and key names are matched without regard to case.
// - Values are kept raw: no quoting or escaping; blanks around names and values are ignored.
// - Lines of other sections and keys, comments and blank lines stay in place and in order.
// - A new key goes at the end of its section (before its trailing blank lines); a new
//   section at the end of the file, after one blank line.
// - Files are read as UTF-8 (a byte-order mark is skipped) with CR LF, LF or CR line ends,
//   and written as UTF-8 with CR LF.
// - Every write reaches the disk at once; missing folders are created.
//
// The file is read once, when the object is made; make a new object to see later changes.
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

private:
    struct Range {
        int header = -1; // index of the "[name]" line, -1 when the section is missing
        int end = -1;    // one past the last line of the section
    };

    Range findSection(const QString& section) const;
    int findKey(const Range& range, const QString& key) const;
    void save() const;

    QString fileName_;
    QStringList lines_;
    bool ownerOnly_ = false;
};
