// The end of a rename run: the waiting copies take their names, or are taken back.
#include "rename/copy_batch.h"

#include "platform/platform_error.h"
#include "rename/copy_reason.h"
#include "rename/run_record.h"

#include <algorithm>

namespace tarvos {

void CopyBatch::finish()
{
    waitForCopies();
    const bool anyWaiting = std::any_of(m_items.begin(), m_items.end(),
                                        [](const GuardItem& item) { return item.state == GuardItem::State::Waiting; });
    if (anyWaiting || !m_superseded.empty())
        place();
    m_notesLeft = m_journal.close();
}

// No step is taken before the whole plan is on disk; a plan that cannot be written is
// given up, and every waiting copy is taken back.
void CopyBatch::place()
{
    notePhotosOfCopies();
    const std::vector<PlacingStep> steps = stepsFor(PlanPlacing(m_items));
    try {
        m_journal.writePlan(steps);
    } catch (const PlatformError& error) {
        return takeBackEverything("its copy could not be given its name, as the run's notes could not be written ("
                                  + ReasonFor(error, {}) + ")");
    }
    recordPlacing(steps);
    carryOut(steps);
}

// The record names, for each photo a placing replaces, the copy that holds its bytes where
// that copy will stand once placed, so that the take back finds them there.
void CopyBatch::recordPlacing(const std::vector<PlacingStep>& steps)
{
    if (!m_record)
        return;
    std::unordered_map<std::string, std::string> placedAt;
    for (const PlacingStep& step : steps) {
        if (step.action == PlacingStep::Action::Place)
            placedAt[step.waiting] = step.target;
    }
    for (const PlacingStep& step : steps) {
        if (step.action != PlacingStep::Action::Place)
            continue;
        const auto moved = placedAt.find(step.keeper);
        m_record->place(step.waiting, step.target, step.replaced, moved == placedAt.end() ? step.keeper : moved->second);
    }
}

// Copies made to free names were made without looking at their photo; the placing needs
// to know which photos they hold.
void CopyBatch::notePhotosOfCopies()
{
    for (GuardItem& item : m_items) {
        if (item.photo || item.state != GuardItem::State::Copied)
            continue;
        m_betweenItems.processPendingEvents();
        item.photo = m_fileSystem.identity(item.source);
    }
}

// The steps in the order they are carried out: waiting copies taken back first, while
// every original still holds its photo, then the placing in list order. What each step
// does away with is checked against a file that holds the same bytes at that moment;
// a waiting copy placed by an earlier step is found under its new name.
std::vector<PlacingStep> CopyBatch::stepsFor(const std::vector<PlacingChoice>& choices)
{
    std::vector<PlacingStep> steps;
    const auto takeBack = [&](std::size_t index) {
        const GuardItem& item = m_items[index];
        steps.push_back({PlacingStep::Action::Discard, item.waitingPath, item.waitingDigest, {}, {}, item.source});
    };
    for (const std::size_t index : m_superseded)
        takeBack(index);
    std::unordered_map<FileIdentity, std::vector<std::size_t>> holders;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index].state == GuardItem::State::Copied && m_items[index].photo)
            holders[*m_items[index].photo].push_back(index);
    }
    for (const PlacingChoice& choice : choices) {
        if (choice.place) {
            holders[*m_items[choice.item].photo].push_back(choice.item);
            continue;
        }
        notCopied(choice.item, choice.whyNot);
        takeBack(choice.item);
    }
    std::unordered_set<std::size_t> placedSoFar;
    for (const PlacingChoice& choice : choices) {
        if (!choice.place)
            continue;
        m_betweenItems.processPendingEvents();
        const GuardItem& item = m_items[choice.item];
        PlacingStep step{PlacingStep::Action::Place, item.waitingPath, item.waitingDigest, item.target, {}, {}};
        if (!item.replacesLink) {
            step.replaced = m_fileSystem.contentDigest(item.target);
            const std::vector<std::size_t>& heldBy = holders[item.heldAtTarget];
            if (!heldBy.empty()) {
                const GuardItem& keeper = m_items[heldBy.front()];
                const bool waits = keeper.state == GuardItem::State::Waiting && !placedSoFar.contains(heldBy.front());
                step.keeper = waits ? keeper.waitingPath : keeper.target;
            }
        }
        placedSoFar.insert(choice.item);
        steps.push_back(step);
    }
    return steps;
}

void CopyBatch::takeBackEverything(const std::string& why)
{
    std::vector<PlacingStep> steps;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        GuardItem& item = m_items[index];
        if (item.state != GuardItem::State::Waiting && item.waitingPath.empty())
            continue;
        if (item.state == GuardItem::State::Waiting)
            notCopied(index, why);
        steps.push_back({PlacingStep::Action::Discard, item.waitingPath, item.waitingDigest, {}, {}, item.source});
    }
    for (const PlacingStep& step : steps) {
        try {
            CarryOut(step, m_fileSystem);
        } catch (const PlatformError&) {
            // The copy keeps its waiting name, which says what it is.
        }
    }
}

void CopyBatch::carryOut(const std::vector<PlacingStep>& steps)
{
    std::unordered_map<std::string, std::size_t> itemAt;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (!m_items[index].waitingPath.empty())
            itemAt[m_items[index].waitingPath] = index;
    }
    std::unordered_map<FileIdentity, std::vector<std::size_t>> inPlace;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index].state == GuardItem::State::InPlace && m_items[index].photo)
            inPlace[*m_items[index].photo].push_back(index);
    }
    for (const PlacingStep& step : steps) {
        m_betweenItems.processPendingEvents();
        const std::size_t index = itemAt.at(step.waiting);
        std::string failure;
        try {
            if (CarryOut(step, m_fileSystem)) {
                if (step.action == PlacingStep::Action::Place) {
                    enter(index, GuardItem::State::Copied);
                    for (const std::size_t replaced : inPlace[m_items[index].heldAtTarget])
                        supersede(replaced, index);
                }
                continue;
            }
            failure = whyStepRefused(step);
        } catch (const PlatformError& error) {
            failure = ReasonFor(error, m_items[index].source);
        }
        GuardItem& item = m_items[index];
        if (step.action == PlacingStep::Action::Place)
            notCopied(index, failure);
        item.reason += (item.reason.empty() ? "" : "; ") + std::string("its copy is kept as ") + step.waiting;
    }
}

std::string CopyBatch::whyStepRefused(const PlacingStep& step) const
{
    if (!m_fileSystem.entry(step.waiting))
        return "its waiting copy " + step.waiting + " was gone";
    if (step.action == PlacingStep::Action::Discard)
        return "its photo was no longer where it was read from";
    if (m_fileSystem.contentDigest(step.target) == step.replaced)
        return "the photo at its new name has no other copy now";
    return "its new name no longer held what it held when the run began";
}

} // namespace tarvos
