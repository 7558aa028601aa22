// Framework messages: sending and posting, messages to owners, the script
// commands PostIt and SendIt, data owned by a message, and messages whose
// receiver or sender is gone.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/VamirMessage.h"
#include "test_messages_dispatch.h"

namespace {

// Points at the log of the running test, or is null outside one. It is global because listeners
// are not given the fixture; TearDown must clear it, since the log is destroyed with the fixture.
std::vector<std::string>* journal = nullptr;

// Writes "<name>:<code>" for every message it gets; handles codes below 100,
// throws for code 666 and keeps (takes over) messages of code 77.
class TListener : public TOwnerEntity {
    FP_CLASS(TListener, TOwnerEntity)
public:
    TListener() = default;
    explicit TListener(std::string name) : TOwnerEntity(std::move(name)) {}
    std::unique_ptr<TVamirMessage> kept;
    // When false, the listener refuses every message but still writes it to the journal.
    bool handles = true;

    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        if (journal) {
            std::string line = GetName() + ":" + std::to_string(message->GetMessage());
            if (message->GetSender()) line += "<" + message->GetSender()->GetName();
            journal->push_back(line);
        }
        // Thrown after the journal entry, so a failing listener still shows that it was asked.
        if (message->GetMessage() == 666) throw std::runtime_error("boom");
        if (message->GetMessage() == 77) {
            // Takes ownership first and then clears the caller's pointer, which tells
            // deliverToReceivers to release its own claim. Without the null, two owners would free
            // the message.
            kept.reset(message);
            message = nullptr;
        }
        // The null check matters after code 77, where the message was taken over above; such a
        // message counts as not handled.
        handled = handles && message && message->GetMessage() < 100;
    }
};
FP_DEFINE_CLASS(TListener)

// Counts its destructions.
int destroyed = 0;
class TCountedData : public TNameElement {
    FP_CLASS(TCountedData, TNameElement)
public:
    ~TCountedData() override { ++destroyed; }
};
FP_DEFINE_CLASS(TCountedData)

class MessagesTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        journal = &log;
        destroyed = 0;
        deliverToReceivers();
    }
    void TearDown() override {
        // Empties the queue while the handler is still installed, so that nothing posted here
        // reaches the next test.
        platform::ui::runPending();
        platform::ui::setMessageHandler({});
        journal = nullptr;
        FrameworkTest::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(MessagesTest, SendDeliversAtOncePostWaitsInOrder) {
    TListener receiver("R");
    TNameElement sender("S");
    EXPECT_TRUE(sender.PostMessage(1, &receiver));
    EXPECT_TRUE(sender.PostMessage(2, &receiver));
    // Returns 1 because the receiver handled it, and overtakes the two messages posted earlier,
    // which wait for runPending.
    EXPECT_EQ(sender.SendMessage(3, &receiver), 1);
    EXPECT_EQ(sender.SendMessage(300, &receiver), 0);  // not handled
    EXPECT_EQ(log, (std::vector<std::string>{"R:3<S", "R:300<S"}));
    platform::ui::runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"R:3<S", "R:300<S", "R:1<S", "R:2<S"}));
}

TEST_F(MessagesTest, PostToOwnersPostsOnePerOwner) {
    TListener a("A"), b("B");
    auto* element = new TOwnerElement("E");
    a.AddElement(element);
    b.AddElement(element);
    element->PostToOwners(1);
    // One message for each owner is waiting, and nothing is delivered yet; SendToOwners below
    // fills the log at once.
    EXPECT_EQ(platform::ui::postedCount(), 2u);
    EXPECT_TRUE(log.empty());
    platform::ui::runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"A:1<E", "B:1<E"}));

    log.clear();
    element->SendToOwners(5);
    EXPECT_EQ(log, (std::vector<std::string>{"A:5<E", "B:5<E"}));
}

TEST_F(MessagesTest, PassMessageToOwners) {
    auto message = std::make_unique<TVamirMessage>(5, nullptr, nullptr, nullptr);
    // The call takes a pointer by reference, since a handler may null it. The unique_ptr keeps
    // ownership, which holds as long as no code 77 is passed.
    TVamirMessage* ref = message.get();

    // No owners: handled without asking anyone.
    TOwnerElement lonely("L");
    bool handled = false;
    lonely.PassMessageToOwners(ref, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(log.empty());

    // The first owner that handles it ends the walk; a failing owner shows
    // the code and the walk goes on.
    TListener failing("F"), refusing("N"), taking("T"), last("Z");
    refusing.handles = false;
    failing.handles = false;
    auto* element = new TOwnerElement("E");
    for (TListener* owner : {&failing, &refusing, &taking, &last}) owner->AddElement(element);
    message->SetMessage(666);
    handled = false;
    element->PassMessageToOwners(ref, handled);
    // True although all four owners threw and none handled the message; each exception only showed
    // the code 666 and let the walk go on.
    EXPECT_TRUE(handled);
    EXPECT_EQ(log, (std::vector<std::string>{"F:666", "N:666", "T:666", "Z:666"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"666", "666", "666", "666"}));

    log.clear();
    message->SetMessage(7);
    handled = false;
    element->PassMessageToOwners(ref, handled);
    // T handles code 7 and ends the walk, so Z is never asked.
    EXPECT_EQ(log, (std::vector<std::string>{"F:7", "N:7", "T:7"}));
}

TEST_F(MessagesTest, PostItAndSendItFromAScript) {
    TListener receiver("R");
    // As a script builds it: created by class name, kept in an entity.
    TEntity scriptVariables;
    // The class name is given without its leading T.
    auto* message = dynamic_cast<TVamirMessage*>(CreateElementByClassName("VamirMessage"));
    ASSERT_NE(message, nullptr);
    scriptVariables.AddElement(message);
    message->SetPropertyValue("Receiver", std::to_string(fw::handleOf(&receiver)));
    message->SetPropertyValue("Message", "3");
    // The value is the code to post with and replaces the 3 set before. The journal line has no
    // "<" part because the message has no sender.
    message->SetPropertyValue("PostIt", "22");
    // The queue owns it now; freeing the entity must not free it again.
    EXPECT_EQ(scriptVariables.GetCount(), 0);
    scriptVariables.FreeAll();
    platform::ui::runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"R:22"}));

    log.clear();
    auto* second = new TVamirMessage(3, nullptr, &receiver, nullptr);
    second->SetPropertyValue("PostIt", "0");  // keeps its code
    second->SetPropertyValue("PostIt", "5");  // already queued: ignored
    EXPECT_EQ(platform::ui::postedCount(), 1u);
    auto* third = new TVamirMessage(4, nullptr, &receiver, nullptr);
    third->SetPropertyValue("SendIt", "9");
    // Sent at once with code 9, ahead of the message that was queued before it and arrives last
    // with its own code 3.
    EXPECT_EQ(log, (std::vector<std::string>{"R:9"}));
    platform::ui::runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"R:9", "R:3"}));
}

TEST_F(MessagesTest, KillDataFreesTheDataWithTheMessage) {
    TListener receiver("R");
    TNameElement sender("S");
    sender.PostMessage(1, &receiver, new TCountedData, true);
    // Posted with the last argument false, so the data stays with the test, which deletes it after
    // the count.
    auto* shared = new TCountedData;
    sender.PostMessage(2, &receiver, shared, false);
    platform::ui::runPending();
    EXPECT_EQ(destroyed, 1);
    delete shared;

    // Undelivered (no handler at all): still freed with its data.
    destroyed = 0;
    platform::ui::setMessageHandler({});
    sender.PostMessage(1, &receiver, new TCountedData, true);
    platform::ui::runPending();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"R:1<S", "R:2<S"}));

    // Data freed before the message: nothing is freed twice.
    destroyed = 0;
    auto message = std::make_unique<TVamirMessage>(1, nullptr, nullptr, new TCountedData);
    message->SetKillData(true);
    delete message->GetData();
    // The message notices that its data is gone, so freeing the message with KillData set does not
    // destroy the data a second time.
    EXPECT_EQ(message->GetData(), nullptr);
    message.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(MessagesTest, MessagesToOrFromAFreedElementAreDroppedAndFreed) {
    auto* receiver = new TListener("R");
    auto* sender = new TNameElement("S");
    TListener other("O");
    // The three messages cover both ends gone, only the receiver gone, and only the sender gone.
    // Even the last is dropped, though its receiver still lives.
    sender->PostMessage(1, receiver, new TCountedData, true);
    other.PostMessage(2, receiver, new TCountedData, true);
    sender->PostMessage(3, &other, new TCountedData, true);
    delete receiver;
    delete sender;
    platform::ui::runPending();
    EXPECT_TRUE(log.empty());
    // Dropping a message still frees the data it was told to free.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(platform::ui::postedCount(), 0u);
}

TEST_F(MessagesTest, AHandlerMayKeepTheMessage) {
    TListener receiver("R");
    receiver.PostMessage(77, &receiver, new TCountedData, true);
    platform::ui::runPending();
    // The handler took the message over, so the queue did not free it; message and data now live
    // until kept is reset.
    ASSERT_NE(receiver.kept, nullptr);
    EXPECT_EQ(destroyed, 0);
    receiver.kept.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(MessagesTest, MessageFieldsAndTextMessages) {
    TNameElement sender("S");
    TListener receiver("R");
    sender.PostTextMessage(8, "Chyba čtení", &receiver);
    TVamirTextMessage* got = nullptr;
    // Replaces the delivering handler for this test, so the receiver is never called. The checks
    // run inside, while the queue still owns the message.
    platform::ui::setMessageHandler([&](std::unique_ptr<platform::ui::Message>& m) -> long {
        got = dynamic_cast<TVamirTextMessage*>(fw::asFrameworkMessage(m.get()));
        if (got) {
            EXPECT_EQ(got->GetPropertyValue("Text"), "Chyba čtení");
            EXPECT_EQ(got->GetPropertyInt("Message"), 8);
            EXPECT_EQ(got->GetSender(), &sender);
            EXPECT_EQ(got->GetReceiver(), &receiver);
            EXPECT_EQ(got->GetPropertyValue("KillData"), "False");
            EXPECT_GT(got->GetTime(), 40000.0);  // a date of this century
        }
        return 0;
    });
    platform::ui::runPending();
    // Only compared with null: the message may already be freed here, so the pointer must not be
    // followed.
    EXPECT_NE(got, nullptr);
}

}  // namespace
