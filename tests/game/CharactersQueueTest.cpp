/*
 * Drives a guest queue through its public calls and checks two things: where each place in line
 * stands in the world, and what happens to tickets as guests join, leave, rejoin or are destroyed.
 * A ticket is a copy taken when it is handed out, so its Index goes stale once the line moves; the
 * tests therefore compare held copies with what GetTicket returns for the same ID. The length of
 * the line is worked out from the next free slot, and a small watcher counts raises of Updated
 * separately from real moves. Each test loads its desk and runs one frame before it touches the
 * queue.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Vector3.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "tests/TestWorld.h"

namespace {

using Gameplay::CharactersQueue;
using Gameplay::Character::GuestCharacter;
using Ticket = CharactersQueue::Ticket;

// Compares component by component, so a failure names the axis that is off. The tolerance absorbs
// float rounding in positions computed from spacing and direction.
void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Accepts only the 36-character form: 32 hex digits with hyphens at indexes 8, 13, 18 and 23.
// Upper-case hex digits fail, so the tests also pin the letter case of the IDs.
bool IsGuidText(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // A hyphen position must hold a hyphen and every other position a digit or a to f. The
        // cast is needed because std::isdigit is undefined for negative char values.
        if (hyphen ? c != '-'
                   : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The reception desk as level design places it (scenes/reception-desk.json): at (2, 0, 5), the
// line running along -z with places 1.5 units apart, the check-in bar above the desk and the
// check-in reward shown there. Guests are made at run time as the cars make them.
class CharactersQueueTest : public ::testing::Test {
protected:
    // Empty text selects the shared reception scene; any other text is loaded as the scene itself.
    // The scene needs a CharactersQueue, since the first one found is returned.
    CharactersQueue& LoadDesk(std::string_view sceneText = {}) {
        if (sceneText.empty()) {
            world_.LoadScene("scenes/reception-desk.json");
        } else {
            world_.LoadSceneText(sceneText);
        }
        CharactersQueue& queue = world_.First<CharactersQueue>();
        // Runs the first frame here, so tests see the desk after its start-up work, such as hiding
        // the check-in bar.
        world_.Step();
        return queue;
    }

    GuestCharacter& MakeGuest(const std::string& name) {
        return world_.Runtime().CreateObject(name).AddComponent<GuestCharacter>();
    }

    // The number of guests in line, read from where the next one would stand.
    int LineLength(const CharactersQueue& queue) const {
        // With n guests in line the free slot is the position for index n, so the index whose
        // position matches is the length: two guests give a match at index 2. This needs places
        // further apart than the 1e-4 tolerance; with no spacing, index 0 would match at once.
        const Engine::Vector3 free = queue.GetNextFreeSlot();
        for (int length = 0; length < 100; ++length) {
            if (Engine::Vector3::Distance(free, queue.GetPositionForIndex(length)) < 1e-4f) {
                return length;
            }
        }
        // No match within 100 places; -1 makes any comparison with a real length fail.
        return -1;
    }

    HotelTests::TestWorld world_;
};

// Counts raises of Updated, and how often one guest's stored place actually changed, read back
// from the queue inside the raise as a waiting guest does.
struct PlaceWatcher {
    CharactersQueue* queue = nullptr;
    std::string id;
    int lastIndex = 0;
    int raises = 0;
    int moves = 0;

    // Starts from the Index in the ticket, so pass a current copy or the first raise counts a move
    // that happened earlier. The handler is bound to this object's address, so the watcher has to
    // stay in place while Updated can still be raised.
    void Watch(CharactersQueue& watched, const Ticket& ticket) {
        queue = &watched;
        id = ticket.ID;
        lastIndex = ticket.Index;
        watched.Updated.Add(this, &PlaceWatcher::OnUpdated);
    }
    void OnUpdated() {
        ++raises;
        // Looked up by ID because a held ticket keeps its old Index. Once the watched guest has
        // left, the lookup gives the empty ticket with Index 0, which counts as a move unless the
        // guest was already at the front.
        const int index = queue->GetTicket(id).Index;
        if (index != lastIndex) {
            lastIndex = index;
            ++moves;
        }
    }
};

// --- Places in the world -----------------------------------------------------------------

TEST_F(CharactersQueueTest, PlacesRunFromTheDeskOneSpacingApart) {
    CharactersQueue& queue = LoadDesk();
    // The direction is in world space: the desk's own rotation does not turn the line.
    const Engine::Vector3 desk{2, 0, 5};
    // Index 0 is one full spacing away from the desk, not at it: z is 5 - 1.5 = 3.5, and index i
    // lies (i + 1) spacings out.
    ExpectNear(queue.GetPositionForIndex(0), desk + Engine::Vector3{0, 0, -1.5f});
    ExpectNear(queue.GetPositionForIndex(1), desk + Engine::Vector3{0, 0, -3.0f});
    ExpectNear(queue.GetPositionForIndex(2), desk + Engine::Vector3{0, 0, -4.5f});
    ExpectNear(queue.GetNextFreeSlot(), queue.GetPositionForIndex(0));

    queue.GetNewTicket(&MakeGuest("A"));
    queue.GetNewTicket(&MakeGuest("B"));
    ExpectNear(queue.GetNextFreeSlot(), desk + Engine::Vector3{0, 0, -4.5f});

    // The line follows the desk.
    queue.GetTransform().SetPosition({0, 0, 0});
    ExpectNear(queue.GetPositionForIndex(0), {0, 0, -1.5f});
}

TEST_F(CharactersQueueTest, DirectionLengthScalesTheSpacing) {
    CharactersQueue& queue = LoadDesk(R"({"name": "Reception", "objects": [
        {"name": "Desk", "components": [{"type": "Gameplay::CharactersQueue",
         "fields": {"_distance": 0.5, "_direction": [3, 0, 4]}}]}]})");
    // The direction is used at its full length of 5, so places are 0.5 * 5 = 2.5 units apart.
    // Index 3 is four spacings out: (3, 0, 4) * 0.5 * 4 = (6, 0, 8).
    ExpectNear(queue.GetPositionForIndex(0), {1.5f, 0, 2.0f});
    ExpectNear(queue.GetPositionForIndex(3), {6.0f, 0, 8.0f});
    // Nothing else set: nothing to show or hide, and the first frame is harmless.
    EXPECT_EQ(queue.RewardPoint(), nullptr);
    EXPECT_EQ(queue.ProgressBarController(), nullptr);
}

TEST_F(CharactersQueueTest, DesignerSetPointsAndTheBarHiddenOnTheFirstFrame) {
    CharactersQueue& queue = LoadDesk();  // runs one frame
    ASSERT_NE(queue.RewardPoint(), nullptr);
    EXPECT_EQ(queue.RewardPoint(), &world_.Runtime().FindObject("Reward Point")->GetTransform());
    Engine::GameObject* bar = world_.Runtime().FindObject("Check-in Bar");
    ASSERT_NE(queue.ProgressBarController(), nullptr);
    EXPECT_EQ(queue.ProgressBarController(), bar->GetComponent<Gameplay::ProgressBarController>());
    EXPECT_FALSE(bar->ActiveSelf());
}

// --- Tickets -------------------------------------------------------------------------------

TEST_F(CharactersQueueTest, TicketsAreIssuedAtTheBackWithFreshIds) {
    CharactersQueue& queue = LoadDesk();
    GuestCharacter& a = MakeGuest("A");
    GuestCharacter& b = MakeGuest("B");
    const Ticket first = queue.GetNewTicket(&a);
    const Ticket second = queue.GetNewTicket(&b);

    EXPECT_TRUE(IsGuidText(first.ID)) << first.ID;
    EXPECT_TRUE(IsGuidText(second.ID)) << second.ID;
    EXPECT_NE(first.ID, second.ID);
    EXPECT_EQ(first.Character, &a);
    EXPECT_EQ(second.Character, &b);
    EXPECT_EQ(first.Index, 0);
    EXPECT_EQ(second.Index, 1);
    EXPECT_TRUE(queue.IsTicketValid(first));
    EXPECT_TRUE(queue.IsTicketValid(second));
    EXPECT_TRUE(queue.IsFirst(first));
    EXPECT_FALSE(queue.IsFirst(second));
    EXPECT_EQ(LineLength(queue), 2);
}

TEST_F(CharactersQueueTest, LeavingClosesTheGapAndOutdatesOldCopies) {
    CharactersQueue& queue = LoadDesk();
    const Ticket a = queue.GetNewTicket(&MakeGuest("A"));
    const Ticket b = queue.GetNewTicket(&MakeGuest("B"));
    const Ticket c = queue.GetNewTicket(&MakeGuest("C"));
    PlaceWatcher watcher;
    watcher.Watch(queue, c);

    queue.Leave(b);

    EXPECT_EQ(watcher.raises, 1);
    EXPECT_EQ(watcher.moves, 1);
    const Ticket current = queue.GetTicket(c.ID);
    EXPECT_EQ(current.Index, 1);
    // The copy still says Index 2 while the queue now holds 1; a ticket is valid only if its place
    // matches too.
    EXPECT_FALSE(queue.IsTicketValid(c));
    EXPECT_TRUE(queue.IsTicketValid(current));
    EXPECT_TRUE(current == c);          // the same ticket...
    EXPECT_FALSE(current.IsEquals(c));  // ...taken at another place
    EXPECT_FALSE(queue.IsTicketValid(b));
    EXPECT_FALSE(queue.GetTicket(b.ID).IsValid());
    EXPECT_TRUE(queue.IsTicketValid(a));  // ahead of the gap, nothing moved
    EXPECT_EQ(LineLength(queue), 2);

    queue.Leave(a);
    // IsFirst accepts the outdated copy, whose Index is still 2, so it goes by the ticket's
    // identity and not by its stored place.
    EXPECT_TRUE(queue.IsFirst(c));
    EXPECT_EQ(queue.GetTicket(c.ID).Index, 0);
}

TEST_F(CharactersQueueTest, LeavingWithAnUnknownTicketStillRenumbersAndNotifies) {
    CharactersQueue& queue = LoadDesk();
    const Ticket a = queue.GetNewTicket(&MakeGuest("A"));
    // Built directly instead of issued, so it names this queue and place 0 but was never added to
    // the line. Sharing Index 0 with A must not make it pass for A's ticket.
    const Ticket outsider(&queue, &MakeGuest("Outsider"), 0);
    PlaceWatcher watcher;
    watcher.Watch(queue, a);

    queue.Leave(outsider);
    queue.Leave(Ticket());

    EXPECT_EQ(watcher.raises, 2);
    EXPECT_EQ(LineLength(queue), 1);
    EXPECT_TRUE(queue.IsTicketValid(a));
    EXPECT_FALSE(queue.IsTicketValid(outsider));  // never in the line
}

TEST_F(CharactersQueueTest, AskingAgainMovesTheGuestToTheBack) {
    CharactersQueue& queue = LoadDesk();
    GuestCharacter& a = MakeGuest("A");
    const Ticket oldA = queue.GetNewTicket(&a);
    const Ticket b = queue.GetNewTicket(&MakeGuest("B"));
    PlaceWatcher watchB;
    watchB.Watch(queue, b);

    const Ticket newA = queue.GetNewTicket(&a);

    EXPECT_EQ(LineLength(queue), 2);  // one place per guest
    EXPECT_NE(newA.ID, oldA.ID);
    // A leaves place 0, B moves from 1 to 0, and A joins again at 1 under a new ID.
    EXPECT_EQ(newA.Index, 1);
    EXPECT_TRUE(queue.IsTicketValid(newA));
    EXPECT_FALSE(queue.IsTicketValid(oldA));
    EXPECT_FALSE(queue.GetTicket(oldA.ID).IsValid());
    EXPECT_TRUE(queue.IsFirst(b));
    // Updated comes twice, but B moved up only once.
    EXPECT_EQ(watchB.raises, 2);
    EXPECT_EQ(watchB.moves, 1);
    EXPECT_EQ(watchB.lastIndex, 0);
}

TEST_F(CharactersQueueTest, NewTicketRaisesUpdatedTwiceWithoutMovingAnyone) {
    CharactersQueue& queue = LoadDesk();
    const Ticket a = queue.GetNewTicket(&MakeGuest("A"));
    PlaceWatcher watcher;
    watcher.Watch(queue, a);

    queue.GetNewTicket(&MakeGuest("B"));

    EXPECT_EQ(watcher.raises, 2);
    EXPECT_EQ(watcher.moves, 0);
}

TEST_F(CharactersQueueTest, ListenersMayChangeTheLineWhileItIsRaised) {
    CharactersQueue& queue = LoadDesk();
    const Ticket a = queue.GetNewTicket(&MakeGuest("A"));
    // The front guest finishes its check-in the moment the line changes, once.
    bool left = false;
    queue.Updated.Add(&queue, [&] {
        if (!left) {
            // Set before the call to Leave, because Leave raises Updated itself and would enter
            // this listener again.
            left = true;
            queue.Leave(a);
        }
    });

    const Ticket b = queue.GetNewTicket(&MakeGuest("B"));

    EXPECT_TRUE(left);
    EXPECT_EQ(LineLength(queue), 1);
    EXPECT_TRUE(queue.IsFirst(b));
    // The copy handed out was taken before the line moved up under it.
    EXPECT_EQ(b.Index, 1);
    EXPECT_FALSE(queue.IsTicketValid(b));
    EXPECT_TRUE(queue.IsTicketValid(queue.GetTicket(b.ID)));
}

TEST_F(CharactersQueueTest, IsFirstIsFalseOnAnEmptyLine) {
    CharactersQueue& queue = LoadDesk();
    EXPECT_FALSE(queue.IsFirst(Ticket()));
    const Ticket a = queue.GetNewTicket(&MakeGuest("A"));
    queue.Leave(a);
    EXPECT_FALSE(queue.IsFirst(a));
    EXPECT_FALSE(queue.IsFirst(Ticket()));
}

TEST_F(CharactersQueueTest, UnknownIdGivesTheEmptyTicket) {
    CharactersQueue& queue = LoadDesk();
    queue.GetNewTicket(&MakeGuest("A"));
    const Ticket none = queue.GetTicket("00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(none.ID.empty());
    EXPECT_EQ(none.Character, nullptr);
    // Index 0 is also the front guest's place, so Index alone can't tell a failed lookup; check
    // the ID or IsValid.
    EXPECT_EQ(none.Index, 0);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(queue.IsTicketValid(none));
}

TEST_F(CharactersQueueTest, DisposeClearsOnlyThatCopy) {
    CharactersQueue& queue = LoadDesk();
    const Ticket a = queue.GetNewTicket(&MakeGuest("A"));
    Ticket copy = a;

    copy.Dispose();

    EXPECT_TRUE(copy.ID.empty());
    EXPECT_EQ(copy.Character, nullptr);
    // A disposed ticket has -1 here, unlike the 0 of the empty ticket from a failed lookup.
    EXPECT_EQ(copy.Index, -1);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(queue.IsTicketValid(copy));
    EXPECT_TRUE(queue.IsTicketValid(a));
    EXPECT_TRUE(queue.IsTicketValid(queue.GetTicket(a.ID)));
    EXPECT_TRUE(queue.IsFirst(a));
}

TEST_F(CharactersQueueTest, TicketNeedsANonBlankIdAndALivingGuest) {
    CharactersQueue& queue = LoadDesk();
    GuestCharacter& a = MakeGuest("A");
    const Ticket ticket = queue.GetNewTicket(&a);

    Ticket blank = ticket;
    // Only the ID is spoiled; guest and place still match, so the whitespace alone makes the
    // ticket invalid.
    blank.ID = " \t ";
    EXPECT_FALSE(blank.IsValid());
    EXPECT_FALSE(queue.IsTicketValid(blank));

    // A destroy request alone leaves the guest in the scene until the frame ends.
    Engine::Destroy(a.GetGameObject());
    EXPECT_TRUE(ticket.IsValid());
    // The guest is gone after this frame, so from here on the test uses only the ticket and no
    // longer the reference a.
    world_.Step();
    EXPECT_FALSE(ticket.IsValid());
    EXPECT_FALSE(queue.IsTicketValid(ticket));
    // Its place stays until it is left.
    EXPECT_EQ(LineLength(queue), 1);
    // Being first depends on the place in line, not on validity, so a destroyed guest holds up the
    // line until Leave is called with its ticket.
    EXPECT_TRUE(queue.IsFirst(ticket));
    queue.Leave(ticket);
    EXPECT_EQ(LineLength(queue), 0);
}

// --- Saved with the scene ----------------------------------------------------------------

TEST_F(CharactersQueueTest, LineSavedInTheSceneIsTheLineAtStart) {
    // The saved ticket refers to a guest listed after the desk, so the reference has to resolve
    // whatever the order of the objects.
    CharactersQueue& queue = LoadDesk(R"({"name": "Reception", "objects": [
        {"id": "desk", "name": "Desk", "components": [{"type": "Gameplay::CharactersQueue",
         "fields": {"_distance": 1, "_direction": [1, 0, 0], "_queue": [
           {"ID": "3f2504e0-4f89-41d3-9a0c-0305e82c3301", "Character": {"ref": "waiting"},
            "Index": 0, "_queue": {"ref": "desk"}}]}}]},
        {"id": "waiting", "name": "Waiting Guest",
         "components": [{"type": "Gameplay::Character::GuestCharacter"}]}]})");
    GuestCharacter* waiting =
        world_.Runtime().FindObject("Waiting Guest")->GetComponent<GuestCharacter>();

    const Ticket saved = queue.GetTicket("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    EXPECT_EQ(saved.Character, waiting);
    EXPECT_TRUE(queue.IsTicketValid(saved));
    EXPECT_TRUE(queue.IsFirst(saved));

    GuestCharacter& newcomer = MakeGuest("Newcomer");
    // The saved guest counts as already in line at 0, so the newcomer gets 1.
    EXPECT_EQ(queue.GetNewTicket(&newcomer).Index, 1);
    // The waiting guest asks again: it goes behind the newcomer.
    const Ticket again = queue.GetNewTicket(waiting);
    // The waiting guest gives up place 0, the newcomer moves up to it, and the length stays 2.
    EXPECT_EQ(again.Index, 1);
    EXPECT_FALSE(queue.IsTicketValid(saved));
    EXPECT_EQ(LineLength(queue), 2);
}

}  // namespace
