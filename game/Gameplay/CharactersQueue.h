#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Events/Event.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/ProgressBarController.h"

namespace Gameplay {

// The line of guests in front of the reception desk, front first. It issues tickets, says who
// is at the front, closes gaps when a guest leaves and tells the waiting guests whenever the
// line may have changed. The line only changes by appending at the back and by removing a
// ticket; after each change the places are renumbered in list order. Main thread only.
class CharactersQueue : public Engine::Component {
public:
    // A guest's place in the line. A value: guests and rooms copy it around. Two copies denote
    // the same ticket when their IDs are equal (operator==); a copy is current while its Index
    // still equals the one the queue stores (IsTicketValid).
    class Ticket {
    public:
        // The empty ticket: no ID, no guest, no queue, Index 0. Fails IsValid.
        Ticket() = default;
        // A new ticket with a fresh ID (a GUID in its 36-character form).
        Ticket(CharactersQueue* queue, Character::GuestCharacter* character, int index);

        // ID holds a non-blank character and the guest still exists.
        bool IsValid() const;
        // Same ticket and taken at the same place in the line.
        bool IsEquals(const Ticket& ticket) const {
            return ID == ticket.ID && Index == ticket.Index;
        }
        // Clears this copy only: no ID, guest or queue, Index -1. Other copies keep theirs.
        void Dispose();

        friend bool operator==(const Ticket& a, const Ticket& b) { return a.ID == b.ID; }

        void Fields(Engine::FieldVisitor& visitor);

        std::string ID;
        Engine::Ref<Gameplay::Character::GuestCharacter> Character;
        // The holder's place when this copy was taken; 0 is the front, -1 after Dispose.
        int Index = 0;

    private:
        Engine::Ref<CharactersQueue> _queue;
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Raised whenever the line may have changed; listeners may call back into the queue.
    Engine::Event<> Updated;

    // Puts the guest at the back of the line and returns a copy of its new ticket. A guest
    // that still holds a valid place loses it first, so no guest holds two. Raises Updated
    // twice (once from the renumbering, once more after it).
    Ticket GetNewTicket(Character::GuestCharacter* character);
    // Removes the first ticket with this ticket's ID, if any; renumbers and raises Updated in
    // any case.
    void Leave(const Ticket& ticket);
    // The line's current copy of the ticket with this ID, or the empty ticket.
    Ticket GetTicket(const std::string& id) const;
    // The line's own ticket with this ID, or nullptr; valid until the line next changes.
    // Constant time, as are GetTicket, IsFirst and IsTicketValid.
    const Ticket* FindTicket(const std::string& id) const;
    // The line's tickets, front first.
    const std::vector<Ticket>& Tickets() const { return _queue; }
    // Whether the ticket with this ID is at the front; false on an empty line.
    bool IsFirst(const Ticket& ticket) const;
    // The ticket is valid, is in the line with a guest that still exists, and holds the place
    // the line stores for it: a copy taken before the line moved up is not valid.
    bool IsTicketValid(const Ticket& ticket) const;

    // World point of a place in the line: the desk (this object's position) plus
    // _direction * (index + 1) * _distance. Place 0 is one spacing away from the desk.
    Engine::Vector3 GetPositionForIndex(int index) const;
    // The place just behind the last guest.
    Engine::Vector3 GetNextFreeSlot() const;
    // Sets every ticket's Index to its place in the list, then raises Updated.
    void ReorderQueue();

    // Where the money effect of a completed check-in is shown; nullptr when not set.
    Engine::Transform* RewardPoint() const;
    // The check-in bar above the desk, hidden on the queue's first frame; nullptr when not set.
    Gameplay::ProgressBarController* ProgressBarController() const {
        return _progressBarController.Get();
    }

protected:
    void Start() override;

private:
    float _distance = 0.0f;  // [Units: wu] spacing between places
    // Away from the desk; not normalised, so its length scales the spacing too.
    Engine::Vector3 _direction;
    Engine::Ref<Engine::GameObject> _rewardPoint;
    Engine::Ref<Gameplay::ProgressBarController> _progressBarController;
    std::vector<Ticket> _queue;  // front first; saved with the scene
    // Place in _queue by ticket ID (the first of equal IDs), rebuilt after a change.
    mutable std::unordered_map<std::string, std::size_t> places_;
    mutable bool placesStale_ = true;
};

}  // namespace Gameplay
