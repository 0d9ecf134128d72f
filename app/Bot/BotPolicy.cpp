/*
 * Turns one view of the game into at most one tap and keeps no state between calls. Decide works
 * from what covers the screen down to the map: greeting, welcome-back popup, upgrade panel, unlock
 * panel, map. The first of these that is active settles the answer, even when that answer is to
 * wait. The map and panel branches share CheapestUpgrade and UnlockableArea, so a panel opened
 * from the map is used for the same purchase unless the view has changed meanwhile, in which case
 * it is closed again.
 */
#include "app/Bot/BotPolicy.h"

#include <algorithm>

namespace {

// The point stays unset, as a tap with a control name is played on that object. The name also
// serves as the target shown in the report.
BotPolicy::Tap ControlTap(BotPolicy::Goal goal, const std::string& control, int area = -1,
                          int item = -1) {
    BotPolicy::Tap tap;
    tap.goal = goal;
    tap.control = control;
    tap.area = area;
    tap.item = item;
    tap.target = control;
    return tap;
}

// The control stays empty, which is how Bot knows to play the tap at the point and to wait for
// that point to hold still.
BotPolicy::Tap MapTap(BotPolicy::Goal goal, Engine::Vector2 point, int area,
                      const std::string& target) {
    BotPolicy::Tap tap;
    tap.goal = goal;
    tap.point = point;
    tap.area = area;
    tap.target = target;
    return tap;
}

}  // namespace

std::optional<BotPolicy::Choice> BotPolicy::CheapestUpgrade(const BotView& view) {
    std::optional<Choice> best;
    int32_t bestPrice = 0;
    for (std::size_t a = 0; a < view.areas.size(); ++a) {
        const BotView::Area& area = view.areas[a];
        for (std::size_t i = 0; i < area.items.size(); ++i) {
            // Items past upgradeEntries are skipped however cheap they are, so the choice always
            // has an index below the number of entries.
            if (static_cast<int>(i) >= view.upgradeEntries || !view.CanBuy(area, area.items[i])) {
                continue;
            }
            // The strict comparison keeps the earlier item on a tie: of the prices 50, 30 and 30,
            // the second item wins.
            if (!best || area.items[i].price < bestPrice) {
                best = Choice{static_cast<int>(a), static_cast<int>(i)};
                bestPrice = area.items[i].price;
            }
        }
    }
    return best;
}

// The order of the areas decides here, not the price.
int BotPolicy::UnlockableArea(const BotView& view) {
    for (std::size_t a = 0; a < view.areas.size(); ++a) {
        if (view.CanUnlock(view.areas[a])) {
            return static_cast<int>(a);
        }
    }
    return -1;
}

std::optional<BotPolicy::Tap> BotPolicy::Decide(const BotView& view,
                                                const std::set<std::string>& stuck) {
    if (!view.loaded) {
        return std::nullopt;
    }
    if (view.newHotelPopup.active) {
        // Active but not yet open means the popup cannot be used yet. Returning nothing here also
        // keeps the bot from tapping the map behind it.
        if (!view.newHotelPopup.open || view.uiBlocked) {
            return std::nullopt;
        }
        return ControlTap(Goal::Continue, BotView::kNewHotelContinue);
    }
    if (view.welcomeBack.active) {
        if (!view.welcomeBack.open || view.uiBlocked) {
            return std::nullopt;
        }
        return ControlTap(Goal::CollectAway, BotView::kWelcomeCollect);
    }
    if (view.upgradePanel.active) {
        return InUpgradePanel(view);
    }
    if (view.unlockPanel.active) {
        return InUnlockPanel(view);
    }
    return OnTheMap(view, stuck);
}

std::optional<BotPolicy::Tap> BotPolicy::InUpgradePanel(const BotView& view) {
    const BotView::Panel& panel = view.upgradePanel;
    if (!panel.open || view.uiBlocked || panel.area < 0) {
        return std::nullopt;
    }
    // The tutorial is handled before any choice by price: its presses go to the item that is
    // already selected.
    if (view.TutorialRunning()) {
        // The tutorial closes the panel itself once it has counted its presses.
        if (view.tutorialPressesLeft <= 0) {
            return std::nullopt;
        }
        return ControlTap(Goal::TutorialPress, BotView::kUpgradeButton, panel.area,
                          panel.selectedItem);
    }
    const std::optional<Choice> best = CheapestUpgrade(view);
    // An area that can be unlocked comes before any upgrade, so the panel is closed for it even
    // when the cheapest item is listed right here.
    if (best && UnlockableArea(view) < 0 && best->area == panel.area) {
        // A button left inactive from before the money came is woken by selecting again.
        if (panel.selectedItem != best->item || !panel.buttonActive) {
            return ControlTap(Goal::SelectItem, BotView::UpgradeEntryName(best->item), best->area,
                              best->item);
        }
        return ControlTap(Goal::BuyItem, BotView::kUpgradeButton, best->area, best->item);
    }
    return ControlTap(Goal::ClosePanel, BotView::kUpgradeClose, panel.area);
}

std::optional<BotPolicy::Tap> BotPolicy::InUnlockPanel(const BotView& view) {
    const BotView::Panel& panel = view.unlockPanel;
    // The upper bound matters because the area indexes the list just below.
    if (!panel.open || view.uiBlocked || panel.area < 0 ||
        panel.area >= static_cast<int>(view.areas.size())) {
        return std::nullopt;
    }
    if (view.CanUnlock(view.areas[panel.area])) {
        return ControlTap(Goal::Unlock, BotView::kUnlockButton, panel.area);
    }
    return ControlTap(Goal::ClosePanel, BotView::kUnlockClose, panel.area);
}

std::optional<BotPolicy::Tap> BotPolicy::OnTheMap(const BotView& view,
                                                  const std::set<std::string>& stuck) {
    if (!view.mapTapsOn) {
        return std::nullopt;
    }
    if (view.TutorialRunning()) {
        // The tutorial blocks the interface but lets the one area it points at take the tap.
        const auto tappable = std::count_if(view.areas.begin(), view.areas.end(),
                                            [](const auto& area) { return area.tappable; });
        // With no tappable area, or several, it is not clear which one the tutorial means, so the
        // bot waits.
        if (!view.tutorialPointsAtMap || tappable != 1) {
            return std::nullopt;
        }
        for (std::size_t a = 0; a < view.areas.size(); ++a) {
            const BotView::Area& area = view.areas[a];
            if (area.tappable && area.tapPoint) {
                return MapTap(Goal::OpenPanel, *area.tapPoint, static_cast<int>(a), area.name);
            }
        }
        return std::nullopt;
    }
    if (view.uiBlocked) {
        return std::nullopt;
    }
    for (const BotView::Tips& tips : view.tips) {
        if (tips.tapPoint) {
            return MapTap(Goal::CollectTips, *tips.tapPoint, tips.area,
                          view.areas[tips.area].name + " tips");
        }
    }
    // The area wanted for money is chosen before looking at whether it can be reached, so a
    // cheaper item off the screen is dragged toward rather than swapped for a dearer one in sight.
    int area = UnlockableArea(view);
    if (area < 0) {
        const std::optional<Choice> best = CheapestUpgrade(view);
        area = best ? best->area : -1;
    }
    if (area >= 0 && view.areas[area].tapPoint) {
        return MapTap(Goal::OpenPanel, *view.areas[area].tapPoint, area, view.areas[area].name);
    }
    // Nothing wanted can be tapped where it is, so the map has to move. Candidates are listed by
    // importance, tips first, and the first one not known to be stuck is taken; one stuck target
    // thus does not hold up the others.
    std::vector<Tap> pans;
    for (const BotView::Tips& tips : view.tips) {
        if (tips.screenPoint) {
            pans.push_back(
                PanTo(view, *tips.screenPoint, tips.area, view.areas[tips.area].name + " tips"));
        }
    }
    if (area >= 0 && view.areas[area].screenPoint) {
        pans.push_back(PanTo(view, *view.areas[area].screenPoint, area, view.areas[area].name));
    }
    for (const Tap& pan : pans) {
        if (!stuck.contains(pan.target)) {
            return pan;
        }
    }
    return std::nullopt;
}

BotPolicy::Tap BotPolicy::PanTo(const BotView& view, Engine::Vector2 target, int area,
                                const std::string& name) {
    const Engine::Vector2 middle = view.screenSize * 0.5f;
    Engine::Vector2 move = middle - target;
    // On a 1920 by 1080 screen the limit is 432 pixels. A target at (1960, 540) asks for a move of
    // (-1000, 0), which is shortened to (-432, 0), so the drag runs from (960, 540) to (528, 540).
    // A farther target takes several drags, each decided from a new view.
    const float most = 0.4f * std::min(view.screenSize.x, view.screenSize.y);
    if (move.Length() > most) {
        move = move * (most / move.Length());
    }
    // The target text is also the key under which Bot remembers a drag that did not move the map,
    // so it must come out the same for the same name.
    Tap tap = MapTap(Goal::Pan, middle, area, "the map toward " + name);
    tap.drag = true;
    tap.to = middle + move;
    return tap;
}
