// An LV2 plug-in whose bundle's description lists other species than its bank says so in its editor,
// where the species' scientific name is otherwise shown.

#include "EditorHarness.h"

#include "bank/BirdBank.h"
#include "bank/Lv2Description.h"

namespace editortest
{
namespace
{
// A description beside this program, as an LV2 bundle has one beside its library; removed again.
struct DescriptionBesideProgram
{
    juce::File file = BirdBank::places (BirdBank::ownBinary())[1].getParentDirectory().getChildFile (
        lv2description::fileName);

    explicit DescriptionBesideProgram (const juce::String& text) { file.replaceWithText (text); }
    ~DescriptionBesideProgram() { file.deleteFile(); }
};

const char* const twoSpecies = R"(plug:species
	a lv2:Parameter ;
	rdfs:label "Especie" ;
	lv2:scalePoint [
		rdfs:label "Zorzal americano" ;
		rdf:value 0 ;
	], [
		rdfs:label "Flamenco" ;
		rdf:value 1 ;
	] .
)";
} // namespace

// One test: the description beside this program is shared by every process of the suite.
TEST_F (EditorTest, anLv2EditorSaysWhenItsDescriptionListsOtherSpeciesThanItsBank)
{
    const DescriptionBesideProgram description (twoSpecies);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    open ("en");
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_TRUE (label ("scientific")
                     .getText()
                     .startsWith ("the LV2 description of this bundle lists 2 species, but its bank has 3"))
        << label ("scientific").getText();

    // Another format has no such description to go wrong: the editor shows the scientific name.
    editor.reset();
    processor.reset();
    open ("en");
    automateSpecies (1);
    EXPECT_EQ (label ("scientific").getText(), "Ramphastos toco");
}
} // namespace editortest
