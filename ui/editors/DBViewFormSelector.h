#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QTabWidget;
class TDBViewForm;

namespace dac {
class FieldDataLink;
}

// Builds the view tabs of a field editor once and chooses, before each record is shown, the
// tab that suits the value.
class TDBViewFormSelector {
public:
    struct Entry {
        QString caption; // empty when the view could not be made
        TDBViewForm* view = nullptr;
    };
    using ViewFactory = std::function<TDBViewForm*(QWidget* parent)>;

    TDBViewFormSelector() = default;
    virtual ~TDBViewFormSelector() = default;
    TDBViewFormSelector(const TDBViewFormSelector&) = delete;
    TDBViewFormSelector& operator=(const TDBViewFormSelector&) = delete;

    virtual int DefaultViewIndex() const = 0;
    virtual void CreateViews() = 0;
    virtual void SelectView() = 0;
    // Called before the tab changes away from previous: applies its edits.
    virtual void BeforeChange(TDBViewForm* previous);

    // Adds one tab with its view; a view that cannot be made leaves a hidden tab without one.
    void AddView(int imageIndex, const ViewFactory& factory);
    TDBViewForm* CurrentView() const;
    TDBViewForm* ViewAt(int index) const;
    template <class View>
    int IndexOfViewClass() const
    {
        for (int i = 0; i < Views.size(); ++i)
            if (dynamic_cast<View*>(Views[i].view))
                return i;
        return -1;
    }
    template <class View>
    View* FindViewByClass() const
    {
        const int i = IndexOfViewClass<View>();
        return i < 0 ? nullptr : static_cast<View*>(Views[i].view);
    }
    // Makes the tab active without the tab widget's change handling.
    void ActivateTab(int index);

    QTabWidget* PageControl = nullptr;
    QList<Entry> Views;
    dac::FieldDataLink* DataLink = nullptr;

    // index when it has a view, else the default view, else the first tab with a view.
    int usableIndex(int index) const;
};

// One "Text" tab.
class TStringDBViewFormSelector : public TDBViewFormSelector {
public:
    int DefaultViewIndex() const override { return 0; }
    void CreateViews() override;
    void SelectView() override {}
};

// One byte-array "Hex" tab.
class TBinaryDBViewFormSelector : public TDBViewFormSelector {
public:
    int DefaultViewIndex() const override { return 0; }
    void CreateViews() override;
    void SelectView() override {}
};

// Text, Rich, Xml, Html, JSON, Image and Hex; the tab is chosen by the field type and the content.
class TBlobDBViewFormSelector : public TDBViewFormSelector {
public:
    int DefaultViewIndex() const override;
    void CreateViews() override;
    void SelectView() override;
    void BeforeChange(TDBViewForm* previous) override;

    // The index SelectView would choose for the bound field.
    int ChooseIndex();
};

// The tab images by their index (0 text, 1 rich, 2 xml, 3 html, 4 image, 5 hex, 8 json).
QIcon tabImage(int index);
