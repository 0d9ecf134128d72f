/*
 * Keeps the line as a vector of tickets whose order is the truth, with Index and the ID lookup
 * derived from it. A change edits the vector, marks the lookup stale, renumbers and raises
 * Updated; the lookup is rebuilt on the next search. Ticket copies held elsewhere are not updated,
 * so a holder compares its copy with the line or fetches a new one by ID.
 */
#include "game/Gameplay/CharactersQueue.h"

#include <algorithm>
#include <cctype>

#include "engine/Core/Transform.h"
#include "engine/Services/Guid.h"

namespace Gameplay {

CharactersQueue::Ticket::Ticket(CharactersQueue* queue, Character::GuestCharacter* character,
                                int index)
    : ID(Engine::Guid::NewGuid().ToString()), Character(character), Index(index), _queue(queue) {}

bool CharactersQueue::Ticket::IsValid() const {
    // An ID of spaces alone counts as no ID. The cast is needed because isspace is undefined for
    // negative char values.
    const bool hasId = std::any_of(
        ID.begin(), ID.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
    return hasId && Character;
}

void CharactersQueue::Ticket::Dispose() {
    ID.clear();
    Character.Reset();
    _queue.Reset();
    Index = -1;
}

void CharactersQueue::Ticket::Fields(Engine::FieldVisitor& visitor) {
    visitor("ID", ID);
    visitor("Character", Character);
    visitor("Index", Index);
    visitor("_queue", _queue);
}

const CharactersQueue::Ticket* CharactersQueue::FindTicket(const std::string& id) const {
    if (placesStale_) {
        places_.clear();
        for (std::size_t i = 0; i < _queue.size(); ++i) {
            // emplace leaves an existing key alone, so with equal IDs the place nearest the front
            // is kept.
            places_.emplace(_queue[i].ID, i);
        }
        placesStale_ = false;
    }
    const auto found = places_.find(id);
    return found != places_.end() ? &_queue[found->second] : nullptr;
}

void CharactersQueue::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_distance", _distance);
    visitor("_direction", _direction);
    visitor("_rewardPoint", _rewardPoint);
    visitor("_progressBarController", _progressBarController);
    visitor("_queue", _queue);
    placesStale_ = true;  // a visitor may have written the line
}

void CharactersQueue::Start() {
    if (_progressBarController) {
        _progressBarController->Hide();
    }
}

CharactersQueue::Ticket CharactersQueue::GetNewTicket(Character::GuestCharacter* character) {
    const auto held = std::find_if(_queue.begin(), _queue.end(), [character](const Ticket& t) {
        return t.Character == character;
    });
    if (held != _queue.end() && held->IsValid()) {
        const std::string heldId = held->ID;
        // The removal goes by ID, not by the place found above, so it takes the same ticket that
        // Leave would: the first with that ID.
        const auto first = std::find_if(_queue.begin(), _queue.end(),
                                        [&heldId](const Ticket& t) { return t.ID == heldId; });
        _queue.erase(first);
    }
    // A copy, not a reference into the line: Updated listeners may change the line.
    const Ticket ticket(this, character, static_cast<int>(_queue.size()));
    _queue.push_back(ticket);
    // Set before ReorderQueue, because a listener it notifies may look up a ticket by ID.
    placesStale_ = true;
    ReorderQueue();
    Updated.Invoke();
    return ticket;
}

void CharactersQueue::Leave(const Ticket& ticket) {
    if (const Ticket* found = FindTicket(ticket.ID)) {
        // The pointer's distance from the start of the vector is its place; after the erase, found
        // must not be used.
        _queue.erase(_queue.begin() + (found - _queue.data()));
        placesStale_ = true;
    }
    ReorderQueue();
}

CharactersQueue::Ticket CharactersQueue::GetTicket(const std::string& id) const {
    const Ticket* found = FindTicket(id);
    return found ? *found : Ticket();
}

bool CharactersQueue::IsFirst(const Ticket& ticket) const {
    // Index is ignored here, so a copy taken further back still answers true once its guest has
    // reached the front.
    return !_queue.empty() && _queue.front().ID == ticket.ID;
}

bool CharactersQueue::IsTicketValid(const Ticket& ticket) const {
    if (!ticket.IsValid()) {
        return false;
    }
    const Ticket* found = FindTicket(ticket.ID);
    // If the front guest leaves, the ticket stored at Index 2 becomes 1; a copy that still says 2
    // then fails IsEquals until its holder fetches the current one.
    return found && found->IsValid() && found->IsEquals(ticket);
}

Engine::Vector3 CharactersQueue::GetPositionForIndex(int index) const {
    // With _direction (0, 0, 1) and _distance 1.5, index 2 lies 3 * 1.5 = 4.5 units from the desk
    // along z.
    return GetTransform().Position() + _direction * (static_cast<float>(index + 1) * _distance);
}

Engine::Vector3 CharactersQueue::GetNextFreeSlot() const {
    return GetPositionForIndex(static_cast<int>(_queue.size()));
}

void CharactersQueue::ReorderQueue() {
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        _queue[i].Index = static_cast<int>(i);
    }
    Updated.Invoke();
}

Engine::Transform* CharactersQueue::RewardPoint() const {
    Engine::GameObject* point = _rewardPoint.Get();
    return point ? &point->GetTransform() : nullptr;
}

}  // namespace Gameplay
