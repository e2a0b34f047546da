#include "HostBlob.h"
#include "StateFixture.h"
#include "support/Watchdog.h"

#include <functional>
#include <set>

// Damaged saved states handed straight to setStateInformation: each either restores what is sound
// in it or changes nothing, in bounded time, and the instrument keeps playing. A load that hangs
// ends the test process through the watchdog.

namespace
{
using namespace statetests;

constexpr auto deadline = std::chrono::seconds (10);

// A processor playing with distinct settings in English, and a reference with the same settings.
class DamagedState : public StateTest
{
protected:
    void SetUp() override
    {
        processor->prepareToPlay (48000.0, 128);
        processor->setLanguage ("en");
        setDistinctValues (*processor);
        setDistinctValues (*reference);
    }

    void restoreWithin (const juce::MemoryBlock& state, const std::string& what)
    {
        const Watchdog watchdog (deadline, what);
        restore (*processor, state);
    }

    void expectNothingChanged (const std::string& what)
    {
        SCOPED_TRACE (what);
        expectSameParameters (*reference, *processor);
        EXPECT_EQ (processor->language(), "en");
    }

    // The XML text of a saved state in Japanese with a quiet gain: applied, it would show.
    std::string japaneseQuietText()
    {
        auto source = makeProcessor();
        source->setLanguage ("ja");
        setValue (*source, "gain", 0.05f);
        return xmlTextOf (saved (*source));
    }

    std::unique_ptr<BirdsProcessor> processor = makeProcessor();
    std::unique_ptr<BirdsProcessor> reference = makeProcessor();
};

struct DamagedFile
{
    const char* name;
    bool restoresItsSettings; // its own part is intact: only the wrapper's block after it is damaged
};

class DamagedFiles : public DamagedState, public ::testing::WithParamInterface<DamagedFile>
{};

// The whole component stream of each file, as the VST3 wrapper hands it on when the block it keeps
// at the end is damaged: the instrument's part is length-prefixed, and what follows it is not read.
TEST_P (DamagedFiles, leaveTheInstrumentPlayingWithItsPreviousStateOrTheFilesSoundSettings)
{
    const auto& file = GetParam();
    restoreWithin (hostblob::componentStream (hostblob::fixture (file.name)), file.name);

    if (file.restoresItsSettings)
    {
        EXPECT_NEAR (valueOf (*processor, "gain"), 0.367f, 1.0e-6f);
        EXPECT_NEAR (valueOf (*processor, "tone"), 0.504f, 1.0e-6f);
        EXPECT_EQ (valueOf (*processor, "species"), 2.0f) << "index 26 of a larger bank, the last of this one";
        EXPECT_EQ (processor->language(), "es");
    }
    else
        expectNothingChanged (file.name);
    EXPECT_GT (playNote (*processor), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Fixtures, DamagedFiles,
                          ::testing::Values (DamagedFile { "wrapper-private-data-size.bin", true },
                                             DamagedFile { "dtd-self-entity.bin", false },
                                             DamagedFile { "invalid-utf8-xml.bin", false }),
                          [] (const auto& info) { return hostblob::testNameOf (info.param.name); });

// Replaces the first `what` in `text` by `with`.
std::string replaced (std::string text, const std::string& what, const std::string& with)
{
    const auto at = text.find (what);
    EXPECT_NE (at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace (at, what.size(), with);
}

// The text with an unknown attribute that makes it `size` bytes long.
std::string padded (const std::string& text, size_t size)
{
    const std::string attribute = "pad=\"\" ";
    return replaced (text, "uiLanguage",
                     "pad=\"" + std::string (size - text.size() - attribute.size(), 'x') + "\" uiLanguage");
}

// `levels` elements, each inside the one before.
std::string nested (int levels)
{
    std::string opening, closing;
    for (int i = 0; i < levels; ++i)
    {
        opening += "<a>";
        closing += "</a>";
    }
    return opening + closing;
}

// The XML text of a real saved state, and ways of damaging it that must leave everything as it was.
struct Damage
{
    const char* what;
    std::function<juce::MemoryBlock (const std::string&)> apply;
};

const Damage damages[] = {
    { "a lone continuation byte", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=\"\xa6")); } },
    { "an overlong ampersand", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=\"\xc0\xa6")); } },
    { "a UTF-16 surrogate", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=\"\xed\xa0\x80")); } },
    { "a code point past U+10FFFF",
      [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=\"\xf4\x90\x80\x80")); } },
    { "a sequence cut short", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=\"\xe2\x82")); } },
    { "a NUL byte", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", std::string ("birdID=\"\0", 9))); } },
    { "a control character", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=\"\x01")); } },
    { "a DTD, even a harmless one",
      [] (auto& t) {
          return wrapped (replaced (replaced (t, "?>", "?><!DOCTYPE ZorvelBirds [<!ENTITY a \"ja\">]>"),
                                    "uiLanguage=\"ja\"", "uiLanguage=\"&a;\""));
      } },
    { "a comment", [] (auto& t) { return wrapped (replaced (t, "<PARAM", "<!-- a note --><PARAM")); } },
    { "a CDATA section", [] (auto& t) { return wrapped (replaced (t, "<PARAM", "<![CDATA[text]]><PARAM")); } },
    { "a processing instruction after the declaration",
      [] (auto& t) { return wrapped (replaced (t, "<PARAM", "<?other ?><PARAM")); } },
    { "a malformed attribute followed by a processing instruction",
      [] (auto& t) { return wrapped (replaced (t, "<PARAM id=", "<PARAM id\"x\" <?pi?>id=")); } },
    { "an attribute without a value", [] (auto& t) { return wrapped (replaced (t, "<PARAM id=", "<PARAM id ")); } },
    { "an unquoted value", [] (auto& t) { return wrapped (replaced (t, "birdID=\"", "birdID=x\"")); } },
    { "attributes without white space between them",
      [] (auto& t) { return wrapped (replaced (t, "\" birdID", "\"birdID")); } },
    { "a closing tag with an attribute",
      [] (auto& t) { return wrapped (replaced (t, "</ZorvelBirds>", "</ZorvelBirds a=\"b\">")); } },
    { "elements nested nine deep",
      [] (auto& t) { return wrapped (replaced (t, "</ZorvelBirds>", nested (8) + "</ZorvelBirds>")); } },
    { "a text cut off inside a tag", [] (auto& t) { return wrapped (t.substr (0, t.rfind ("<PARAM") + 6)); } },
    { "a closing tag too many", [] (auto& t) { return wrapped (replaced (t, "<PARAM", "</a><PARAM")); } },
    { "more than 64 KiB of XML", [] (auto& t) { return wrapped (padded (t, 64 * 1024 + 1)); } },
    { "a declared length beyond the data", [] (auto& t) { return wrapped (t, (juce::uint32) t.size() + 2); } },
    { "a declared length of zero", [] (auto& t) { return wrapped (t, 0); } },
    { "no header",
      [] (auto& t) {
          juce::MemoryBlock bare (t.data(), t.size());
          return bare;
      } },
};

TEST_F (DamagedState, bytesThatAreNotAStateOfOursLeaveEverythingAsItWas)
{
    const auto text = japaneseQuietText();
    for (const auto& damage : damages)
    {
        processor->setLanguage ("en");
        setDistinctValues (*processor);
        restoreWithin (damage.apply (text), damage.what);
        expectNothingChanged (damage.what);
    }
    EXPECT_GT (playNote (*processor), 0.01f);

    restore (*processor, wrapped (text));
    EXPECT_EQ (processor->language(), "ja") << "undamaged, the same text is read";
    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.05f);
}

// Found by fuzzing: after a malformed attribute the XML parser reads on from inside the tag, and a
// processing instruction followed by text there made it loop for ever.
TEST_F (DamagedState, anInstructionAfterAMalformedAttributeIsRefusedBeforeTheParserCanHang)
{
    restoreWithin (hostblob::fixture ("instruction-after-broken-attribute.bin"), "the fuzzer's hang");
    expectNothingChanged ("the fuzzer's hang");
    EXPECT_GT (playNote (*processor), 0.01f);
}

TEST_F (DamagedState, aStateAtTheSizeAndDepthLimitsIsStillRead)
{
    const auto text = japaneseQuietText();
    for (const auto& state : { wrapped (padded (text, 64 * 1024)),
                               wrapped (replaced (text, "</ZorvelBirds>", nested (7) + "</ZorvelBirds>")) })
    {
        processor->setLanguage ("en");
        restore (*processor, state);
        EXPECT_EQ (processor->language(), "ja");
        EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.05f);
    }
}

TEST_F (DamagedState, unknownAttributesChildrenDuplicateParamsAndValuesOutOfRangeAreNotSavedAgain)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<ZorvelBirds uiLanguage=\"ja\" birdID=\"pavo-cristatus\" note=\"unknown\" blob=\""
                             + std::string (50000, 'x')
                             + "\"><PARAM id=\"gain\" value=\"0.25\" colour=\"red\"/>"
                               "<PARAM id=\"gain\" value=\"0.75\"/>"
                               "<PARAM id=\"bogus\" value=\"1\"/>"
                               "<PARAM id=\"echo\" value=\"1e30\"/>"
                               "<PARAM id=\"tone\" value=\"0.5\"><Inner/></PARAM>"
                               "<Extra id=\"drive\" value=\"0.9\"><Deeper/></Extra>"
                               "stray text</ZorvelBirds>";
    restore (*processor, wrapped (text));
    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.25f) << "the first of two PARAMs";
    EXPECT_FLOAT_EQ (valueOf (*processor, "tone"), 0.5f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "drive"), 0.0f) << "only PARAM children hold values";

    const auto state = saved (*processor);
    EXPECT_LT (state.getSize(), 2048u);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getStringAttribute ("stateVersion"), "2");
    EXPECT_EQ (xml->getStringAttribute ("uiLanguage"), "ja");
    EXPECT_EQ (xml->getStringAttribute ("birdID"), "pavo-cristatus");
    std::set<juce::String> ids;
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("PARAM")) << child->getTagName();
        EXPECT_EQ (child->getNumAttributes(), 2) << child->getStringAttribute ("id");
        EXPECT_EQ (child->getNumChildElements(), 0) << child->getStringAttribute ("id");
        ids.insert (child->getStringAttribute ("id"));
    }
    EXPECT_EQ (xml->getNumChildElements(), 14);
    EXPECT_EQ (ids.size(), 14u) << "one PARAM per parameter";
    EXPECT_EQ (ids.count ("bogus"), 0u);
    EXPECT_EQ (xml->getChildByAttribute ("id", "echo")->getStringAttribute ("value"), "1.0")
        << "a number out of range is saved as the value in effect";
}
} // namespace
