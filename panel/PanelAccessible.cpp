/*
 * Describes the panel's own widgets to assistive technology: cards as items of a list, chips as
 * radio buttons in a group. Qt calls panelViews() when it needs an interface for an object, and
 * the function picks one by type, position or object name. The interfaces store nothing
 * themselves: they read state from the widget on each request and run the callbacks kept there.
 */
#include "panel/PanelAccessible.h"

#include "panel/Card.h"
#include "panel/CardScroll.h"
#include "panel/Chip.h"

#include <QAccessibleWidget>

namespace {

// The centre of a view on the screen, where a menu opened without a pointer goes.
QPoint middleOf(const QWidget& view)
{
    return view.mapToGlobal(view.rect().center());
}

class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(Card* card) : QAccessibleWidget(card, QAccessible::ListItem) {}

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return card().face().spoken;
        case QAccessible::Description: return card().face().details;
        default: return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        // The base class supplies the general flags such as focus and visibility; only the
        // selection is added.
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = card().selected();
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }

    // An unknown action or an unset callback is ignored.
    void doAction(const QString& action) override
    {
        Card& view = card();
        if (action == pressAction() && view.onClick)
            view.onClick(1);
        else if (action == showMenuAction() && view.onMenu)
            view.onMenu(middleOf(view));
    }

private:
    // The cast holds because the constructor accepts nothing but a Card.
    Card& card() const { return *static_cast<Card*>(widget()); }
};

class ChipAccessible final : public QAccessibleWidget {
public:
    explicit ChipAccessible(Chip* chip) : QAccessibleWidget(chip, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = chip().on();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = {pressAction()};
        // The menu action is offered only while the chip has a menu callback, so a chip without
        // one lists the press alone.
        if (chip().onMenu)
            names.append(showMenuAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        Chip& view = chip();
        if (action == pressAction() && view.block)
            view.block();
        else if (action == showMenuAction() && view.onMenu)
            view.onMenu(middleOf(view));
    }

private:
    Chip& chip() const { return *static_cast<Chip*>(widget()); }
};

QAccessibleInterface* panelViews(const QString&, QObject* object)
{
    // The factory is asked about objects of many kinds. A null answer lets Qt go on to its other
    // factories and its own defaults.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* card = dynamic_cast<Card*>(widget))
        return new CardAccessible(card);
    if (auto* chip = qobject_cast<Chip*>(widget))
        return new ChipAccessible(chip);
    // The row that holds the cards sits in the viewport of the card scroller.
    const QWidget* viewport = widget->parentWidget();
    // CardScroll has no Q_OBJECT, hence dynamic_cast. A top-level widget has no parent, and the
    // comparison with row() rules out other children of the viewport.
    if (auto* scroll = viewport ? dynamic_cast<CardScroll*>(viewport->parentWidget()) : nullptr; scroll && scroll->row() == widget)
        return new QAccessibleWidget(widget, QAccessible::List);
    // The bar of chips is known by its object name alone, so renaming it would lose the grouping
    // role.
    if (widget->objectName() == QLatin1String("chips"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

}  // namespace

void PanelAccessible::install()
{
    // A function's static is initialised once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(panelViews);
        return true;
    }();
    Q_UNUSED(installed);
}
