#include "ui/choice_field.h"
#include "support/screen_fixture.h"

namespace vx::test {
namespace {

const char* const kLimits[] = {"All", "Business", "Residential"};

class ChoiceFieldTest : public ScreenTest {
protected:
    std::unique_ptr<ChoiceField> makeField(std::uint32_t initial = 0) {
        return std::make_unique<ChoiceField>(std::make_unique<WindowSurface>(*screen, 20, 7, 12, 1), 0x03, 0x70,
                                             kLimits, initial);
    }
    KeyCode press(ChoiceField& field, KeyCode key) {
        console->pushKeys({key, key::kEnter});
        return field.edit(true);
    }
};

TEST_F(ChoiceFieldTest, LeftRightAndSpaceCycleThroughTheChoices) {
    struct Case {
        KeyCode key;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {key::kLeft, "2", "Residential "},  {key::kRight, "0", "All         "}, {key::kSpace, "1", "Business    "},
        {key::kRight, "2", "Residential "}, {key::kSpace, "0", "All         "},  // no leftover of the longer text
    };
    auto field = makeField();
    for (const Case& c : cases) {
        EXPECT_EQ(press(*field, c.key), key::kEnter);
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(text(20, 7, 12), c.shown);
    }
    EXPECT_EQ(attributeAt(20, 7), 0x70u);
}

TEST_F(ChoiceFieldTest, TextSelectsByLeadingDigits) {
    struct Case {
        const char* text;
        std::uint32_t index;
    };
    const Case cases[] = {{"", 0}, {"1", 1}, {"2x", 2}, {"x2", 0}, {"9", 2}, {"99999999999999", 2}};
    auto field = makeField(1);
    for (const Case& c : cases) {
        field->setText(c.text);
        EXPECT_EQ(field->getIndex(), c.index) << c.text;
    }
    field->setIndex(1);
    EXPECT_EQ(text(20, 7, 12), "Business    ");
    EXPECT_EQ(attributeAt(20, 7), 0x03u);
}

TEST_F(ChoiceFieldTest, StartsOnTheLastChoiceWhenAskedForMoreAndGivesOtherKeysBack) {
    auto field = makeField(7);
    EXPECT_EQ(field->getIndex(), 2u);
    console->pushKey(key::kDown);
    EXPECT_EQ(field->edit(true), key::kDown);
    EXPECT_EQ(field->edit(false), key::kNone);
    console->pushKey(key::kRight);
    EXPECT_EQ(field->edit(false), key::kRight);
    EXPECT_EQ(field->getIndex(), 0u);
}

}  // namespace
}  // namespace vx::test
