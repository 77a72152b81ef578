/*
 * Makes the guard's two decisions from values alone. DecideTakenName judges one item whose new
 * name is taken, and PlanPlacing chooses which waiting copies take their names at the end.
 * PlanPlacing keeps a Holders count of what holds each photo. It first supposes every waiting copy
 * placed, then works through a queue to refuse each placement that would leave a photo in no file.
 */
#include "rename/guard_planner.h"

#include <deque>
#include <unordered_map>

namespace tarvos {

Decision DecideTakenName(const GuardItem& item, const TakenName& taken, const std::vector<GuardItem>& items)
{
    using Kind = Decision::Kind;
    const Entry& entry = taken.entry;
    if (entry.kind == Entry::Kind::Folder)
        return {Kind::Refuse, "a folder of that name is in the destination", {}};
    // A link is never taken for the photo itself, even when it leads there. A name that already is
    // the photo is in place, and supersedes any copy waiting for that name.
    if (entry.kind != Entry::Kind::Link && item.photo && entry.identity == *item.photo)
        return {Kind::InPlace, {}, taken.waitingFor};
    // A copy made by this run is judged by its item's state before the read-only check, so an
    // earlier copy is copied over even if it is read-only.
    if (taken.copyOf && items[*taken.copyOf].state == GuardItem::State::Waiting)
        return {Kind::Refuse, "its new name is taken by a copy waiting for its own name", {}};
    if (taken.copyOf && items[*taken.copyOf].state == GuardItem::State::Copied)
        return {Kind::CopyOver, {}, taken.copyOf};
    if (entry.readOnly)
        return {Kind::Refuse, "a read-only file of that name is in the destination", {}};
    if (taken.waitingFor)
        return {Kind::Wait, {}, taken.waitingFor};
    // A listed photo that no copy waits for yet also gets a waiting copy, superseding nothing.
    if (taken.listed)
        return {Kind::Wait, {}, {}};
    if (taken.sameBytesAsPhoto)
        return {Kind::CopyOver, {}, {}};
    // Only a file that is nobody's and holds other bytes than the photo is set aside.
    return {Kind::SetAsideThenCopy, {}, {}};
}

namespace {

// The run's count of what holds each photo at the end, as placements are given up.
class Holders
{
public:
    // Starts from the copies already made in the run; an item whose photo is unknown counts for
    // nothing.
    explicit Holders(const std::vector<GuardItem>& items)
    {
        for (const GuardItem& item : items) {
            if (item.state == GuardItem::State::Copied && item.photo)
                ++m_copies[*item.photo];
        }
    }

    // A link name holds no photo, so placing a copy over one replaces nothing.
    void place(const GuardItem& waiting, bool placed)
    {
        const int change = placed ? 1 : -1;
        m_copies[*waiting.photo] += change;
        if (!waiting.replacesLink)
            m_replaced[waiting.heldAtTarget] += change;
    }
    // Its original, unless a placement replaces it, and the copies that stay.
    int of(const FileIdentity& photo) const { return (count(m_replaced, photo) > 0 ? 0 : 1) + count(m_copies, photo); }

private:
    static int count(const std::unordered_map<FileIdentity, int>& counts, const FileIdentity& photo)
    {
        const auto found = counts.find(photo);
        return found == counts.end() ? 0 : found->second;
    }

    std::unordered_map<FileIdentity, int> m_copies;
    std::unordered_map<FileIdentity, int> m_replaced;
};

} // namespace

std::vector<PlacingChoice> PlanPlacing(const std::vector<GuardItem>& items)
{
    std::vector<PlacingChoice> choices;
    std::unordered_map<FileIdentity, std::vector<std::size_t>> replacersOf;
    Holders holders(items);
    std::deque<FileIdentity> toCheck;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const GuardItem& item = items[index];
        if (item.state != GuardItem::State::Waiting)
            continue;
        // Every waiting copy starts out placed: its photo gains a copy, and the listed file at its
        // name counts as replaced.
        holders.place(item, true);
        if (!item.replacesLink) {
            replacersOf[item.heldAtTarget].push_back(choices.size());
            toCheck.push_back(item.heldAtTarget);
        }
        choices.push_back({index, true, {}});
    }
    // A photo is checked again whenever a refusal takes away one of its holders. Each choice is
    // refused at most once, so the queue runs out.
    while (!toCheck.empty()) {
        const FileIdentity photo = toCheck.front();
        toCheck.pop_front();
        // Example: X, whose photo is P, waits at the name of photo Q, and nothing else holds Q. Q
        // counts 0, so X is refused; Q keeps its original, P loses X's copy, and P is checked
        // next.
        if (holders.of(photo) > 0)
            continue;
        // The original survives only if every placement over it is refused, since any one of them
        // replaces it.
        for (const std::size_t choice : replacersOf[photo]) {
            PlacingChoice& refused = choices[choice];
            if (!refused.place)
                continue;
            const GuardItem& item = items[refused.item];
            refused.place = false;
            refused.whyNot = "its new name " + item.target + " is a listed photo that has no other copy";
            holders.place(item, false);
            toCheck.push_back(*item.photo);
        }
    }
    return choices;
}

} // namespace tarvos
