#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/text_field.h"

namespace vx::test {
namespace {

class TextFieldTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        insertMode = true;
    }
    void TearDown() override {
        insertMode = true;
        ScreenTest::TearDown();
    }

    // A field at column 10, row 5 of the screen.
    std::unique_ptr<TextField> makeField(std::uint32_t windowWidth, TextField::Options options) {
        return std::make_unique<TextField>(std::make_unique<WindowSurface>(*screen, 10, 5, windowWidth, 1), options);
    }
    static TextField::Options sized(std::uint32_t maxLength, std::string_view initial = {}) {
        TextField::Options options;
        options.maxLength = maxLength;
        options.initialText = initial;
        return options;
    }
    // Types the keys, then Enter, and returns what edit gave back.
    KeyCode typeThenEnter(TextField& field, std::vector<KeyCode> keys) {
        for (KeyCode key : keys) console->pushKey(key);
        console->pushKey(key::kEnter);
        return field.edit(true);
    }
    static std::vector<KeyCode> letters(std::string_view text) {
        return std::vector<KeyCode>(text.begin(), text.end());
    }
};

TEST_F(TextFieldTest, TypingAtTheEndOfAFullFieldReplacesTheLastCharacter) {
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "overwrite");
        auto field = makeField(2, sized(2, "NY"));
        insertMode = insert;
        console->pushKey(key::kEnd);
        console->pushKey(key::kEnter);
        field->edit(true);
        EXPECT_EQ(field->cursor(), 1u);
        typeThenEnter(*field, {'J'});
        EXPECT_EQ(field->getText(), "NJ");
        EXPECT_EQ(field->cursor(), 1u);
        typeThenEnter(*field, {'K'});
        EXPECT_EQ(field->getText(), "NK");
    }
}

TEST_F(TextFieldTest, InsertPushesOutTheLastCharacterOverwriteReplaces) {
    auto field = makeField(10, sized(4, "ABCD"));
    typeThenEnter(*field, {key::kRight, 'x'});
    EXPECT_EQ(field->getText(), "AxBC");

    insertMode = false;
    typeThenEnter(*field, {'y'});
    EXPECT_EQ(field->getText(), "AxyC");
}

TEST_F(TextFieldTest, InsKeyIsSharedByAllFieldsAndShapesTheCursor) {
    auto first = makeField(10, sized(10));
    auto second = makeField(10, sized(10));
    console->pushKey(key::kInsert);
    console->pushKey(key::kEnter);
    first->edit(true);
    EXPECT_FALSE(insertMode);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Block);

    console->pushKey(key::kEnter);
    second->edit(true);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Block);
    typeThenEnter(*second, {key::kInsert});
    EXPECT_TRUE(insertMode);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Underline);
}

TEST_F(TextFieldTest, LongFieldScrollsAtColumn28AndHomeShowsTheStart) {
    auto field = makeField(28, sized(40));
    const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";  // 28 characters
    typeThenEnter(*field, letters(typed.substr(0, 27)));
    EXPECT_EQ(field->scroll(), 0u);
    EXPECT_EQ(text(10, 5, 28), typed.substr(0, 27) + " ");

    typeThenEnter(*field, {'1'});
    EXPECT_EQ(field->cursor(), 28u);
    EXPECT_EQ(field->scroll(), 1u);
    EXPECT_EQ(text(10, 5, 28), typed.substr(1) + " ");
    EXPECT_EQ(console->cursorX(), 10 + 27);
    EXPECT_EQ(text(38, 5, 1), " ");  // nothing drawn past the window

    typeThenEnter(*field, {key::kHome});
    EXPECT_EQ(field->scroll(), 0u);
    EXPECT_EQ(text(10, 5, 28), typed.substr(0, 28));
    EXPECT_EQ(console->cursorX(), 10);
}

TEST_F(TextFieldTest, AllowedCharactersAreTestedAfterUpperCasing) {
    struct Case {
        const char* allowed;
        bool upperCase;
        KeyCode typed;
        KeyCode returned;  // the key edit gives back
        const char* text;
    };
    const Case cases[] = {
        {"0123456789", false, 'A', 'A', ""}, {"0123456789", false, '7', key::kEnter, "7"},
        {"", true, 'q', key::kEnter, "Q"},   {"ABC", true, 'b', key::kEnter, "B"},
        {"abc", true, 'b', 'B', ""},  // the capital is not in the set
        {"", false, 'q', key::kEnter, "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.allowed) + " " + static_cast<char>(c.typed));
        TextField::Options options = sized(5);
        options.allowed = c.allowed;
        options.upperCase = c.upperCase;
        auto field = makeField(5, options);
        console->pushKeys({c.typed, key::kEnter});
        EXPECT_EQ(field->edit(true), c.returned);
        EXPECT_EQ(field->getText(), c.text);
        while (console->keysLeft() > 0) console->readKey(false);
    }
}

TEST_F(TextFieldTest, NonEditingKeysGoBackToTheCaller) {
    auto field = makeField(10, sized(10, "abc"));
    for (KeyCode key :
         {key::kEscape, key::kTab, key::kF1, key::kUp, key::kPageDown, key::kAltX, static_cast<KeyCode>(0x00E9)}) {
        console->pushKey(key);
        EXPECT_EQ(field->edit(true), key);
    }
    EXPECT_EQ(field->getText(), "abc");
}

TEST_F(TextFieldTest, BackspaceAndDelAtTheEnds) {
    auto field = makeField(10, sized(5, "ABCDE"));
    typeThenEnter(*field, {key::kBackspace});  // at position 0
    EXPECT_EQ(field->getText(), "ABCDE");
    EXPECT_EQ(field->cursor(), 0u);

    typeThenEnter(*field, {key::kEnd, key::kDelete});  // End stops on the last place
    EXPECT_EQ(field->cursor(), 4u);
    EXPECT_EQ(field->getText(), "ABCD");

    typeThenEnter(*field, {key::kHome, key::kRight, key::kDelete});
    EXPECT_EQ(field->getText(), "ACD");
    typeThenEnter(*field, {key::kRight, key::kBackspace});
    EXPECT_EQ(field->getText(), "AD");
    EXPECT_EQ(field->cursor(), 1u);

    typeThenEnter(*field, {key::kLeft, key::kLeft, key::kEnd});
    EXPECT_EQ(field->cursor(), 2u);
    typeThenEnter(*field, {key::kRight, key::kRight, key::kRight, key::kRight});
    EXPECT_EQ(field->cursor(), 4u);  // never past the last place
}

TEST_F(TextFieldTest, TextKeepsLeadingSpacesAndIsCutToTheCapacity) {
    auto field = makeField(10, sized(10, "  AB  "));
    EXPECT_EQ(field->getText(), "  AB");

    auto wide = makeField(40, sized(40));
    const std::string fifty(50, 'w');
    wide->setText(fifty + "x");
    EXPECT_EQ(wide->getText(), std::string(40, 'w'));
    EXPECT_EQ(wide->cursor(), 39u);
    EXPECT_EQ(attributeAt(10, 5), 0x03u);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Hidden);

    field->setText("ab");
    EXPECT_EQ(field->cursor(), 2u);  // the next edit goes on at the end
    field->setText("");
    EXPECT_EQ(field->cursor(), 0u);
}

TEST_F(TextFieldTest, MaskedFieldShowsAsterisksUpToTheLastCharacter) {
    TextField::Options options = sized(20);
    options.masked = true;
    options.upperCase = true;
    auto field = makeField(8, options);
    typeThenEnter(*field, letters("se cret"));
    EXPECT_EQ(field->getText(), "SE CRET");
    EXPECT_EQ(text(10, 5, 8), "******* ");
    EXPECT_EQ(console->find("SE"), std::make_pair(-1, -1));

    field->display();
    EXPECT_EQ(text(10, 5, 8), "******* ");
    EXPECT_EQ(attributeAt(10, 5), 0x03u);
    field->setText("ab");
    EXPECT_EQ(text(10, 5, 8), "**      ");
}

TEST_F(TextFieldTest, PollingHandlesAtMostOneKey) {
    auto field = makeField(10, sized(10));
    EXPECT_EQ(field->edit(false), key::kNone);
    console->typeText("ab");
    EXPECT_EQ(field->edit(false), 'a');
    EXPECT_EQ(field->getText(), "a");
    EXPECT_EQ(console->keysLeft(), 1u);
    EXPECT_EQ(attributeAt(10, 5), 0x70u);
}

}  // namespace
}  // namespace vx::test
