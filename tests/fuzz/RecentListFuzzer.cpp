// Recent lists on any file: described entries read back the same after writing, and an
// added entry is on top when the file is read again.

#include "app/RecentLists.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

namespace {

// The text without blanks and control characters at its end.
QString chopTrailing(QString text)
{
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzPath(QStringLiteral("recent_list.txt"));
    writeFuzzFile(path, fuzzBytes(data, size));

    TMRUListFileStore store(path, 3);
    QStringList entries;
    for (int i = 0; i < store.Count(); ++i) {
        entries << store.Get(i);
        store.Contains(entries.last());

        TStoreInfoDesc desc;
        if (!desc.LoadFromString(entries.last()))
            continue;
        TStoreInfoDesc again;
        fuzzCheck(again.LoadFromString(desc.AsString()), "a described entry reads back", desc.AsString());
        // The line is trimmed when read: a name followed by a fourth piece loses its trailing
        // blanks once that piece is gone.
        fuzzCheck(again.Time == desc.Time && again.FileName == desc.FileName && again.Name == chopTrailing(desc.Name),
                  "a described entry reads back the same", desc.AsString() + QStringLiteral(" / ") + again.AsString());
    }

    const QString added = QStringLiteral("/tasks/new task.elt");
    store.Add(added);
    TMRUListFileStore reread(path, 3);
    fuzzCheck(reread.Count() > 0 && reread.Get(0) == added, "an added entry is on top after reading again",
              reread.Count() > 0 ? reread.Get(0) : QString());
    fuzzCheck(reread.Count() == store.Count(), "the file holds what the list holds",
              QStringLiteral("%1 / %2").arg(reread.Count()).arg(store.Count()));
    for (int i = 0; i < store.Count(); ++i)
        fuzzCheck(reread.Get(i) == store.Get(i), "the file holds the entries in order", store.Get(i) + QStringLiteral(" / ") + reread.Get(i));
    return 0;
}
