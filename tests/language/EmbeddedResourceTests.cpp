#include "BirdsData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
struct Resource
{
    const char* name;
    const char* file;
    const char* data;
    int size;
};

const Resource resources[] = {
    { "studio_png", "studio.png", BirdsData::studio_png, BirdsData::studio_pngSize },
    { "brand_png", "brand.png", BirdsData::brand_png, BirdsData::brand_pngSize },
    { "BarlowCondensedBlack_ttf", "BarlowCondensed-Black.ttf", BirdsData::BarlowCondensedBlack_ttf,
      BirdsData::BarlowCondensedBlack_ttfSize },
    { "languageoptions_json", "language-options.json", BirdsData::languageoptions_json,
      BirdsData::languageoptions_jsonSize },
    { "birdscopy_json", "birds-copy.json", BirdsData::birdscopy_json, BirdsData::birdscopy_jsonSize },
    { "birdnames_json", "bird-names.json", BirdsData::birdnames_json, BirdsData::birdnames_jsonSize },
};

// The name hash the lookup is defined by: bytes taken as signed, hash * 31 + byte, modulo 2^32.
std::uint32_t nameHash (const char* name)
{
    std::uint32_t hash = 0;
    for (; *name != 0; ++name)
        hash = hash * 31u + (std::uint32_t) (std::int32_t) (signed char) *name;
    return hash;
}

TEST (EmbeddedResources, theTablesListTheSixResourcesInOrder)
{
    ASSERT_EQ (BirdsData::namedResourceListSize, 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ (BirdsData::namedResourceList[i], resources[i].name);
        EXPECT_STREQ (BirdsData::originalFilenames[i], resources[i].file);
    }
}

TEST (EmbeddedResources, eachResourceIsFoundByItsNameAndEndsInAZeroByteTheSizeLeavesOut)
{
    for (const auto& resource : resources)
    {
        int size = -1;
        EXPECT_EQ (BirdsData::getNamedResource (resource.name, size), resource.data) << resource.name;
        EXPECT_EQ (size, resource.size) << resource.name;
        EXPECT_GT (resource.size, 0) << resource.name;
        EXPECT_EQ (resource.data[resource.size], 0) << resource.name;
        EXPECT_STREQ (BirdsData::getNamedResourceOriginalFilename (resource.name), resource.file);
    }
}

TEST (EmbeddedResources, fileNamesUnknownNamesAndEmptyNamesFindNothing)
{
    for (const char* name :
         { "studio.png", "bird-names.json", "STUDIO_PNG", "", "studio_png ", static_cast<const char*> (nullptr) })
    {
        int size = 99;
        EXPECT_EQ (BirdsData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
    EXPECT_EQ (BirdsData::getNamedResourceOriginalFilename (""), nullptr);
    EXPECT_EQ (BirdsData::getNamedResourceOriginalFilename ("studio.png"), nullptr);
}

TEST (EmbeddedResources, lookupIsDecidedByTheNameHashAlone)
{
    // "ng" and "oH" add the same amount to the hash (31 * 'n' + 'g' == 31 * 'o' + 'H').
    ASSERT_EQ (nameHash ("studio_png"), nameHash ("studio_poH"));
    int size = 0;
    EXPECT_EQ (BirdsData::getNamedResource ("studio_poH", size), BirdsData::studio_png);
    EXPECT_EQ (size, BirdsData::studio_pngSize);
    EXPECT_EQ (BirdsData::getNamedResourceOriginalFilename ("studio_poH"), nullptr);
}

TEST (EmbeddedResources, theJsonDocumentsParseFromTheirExactBytes)
{
    int size = 0;
    const char* data = BirdsData::getNamedResource ("birdnames_json", size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, BirdsData::birdnames_jsonSize);
    EXPECT_TRUE (juce::JSON::parse (juce::String::fromUTF8 (data, size)).isObject());
    EXPECT_TRUE (juce::JSON::parse (
                     juce::String::fromUTF8 (BirdsData::languageoptions_json, BirdsData::languageoptions_jsonSize))
                     .isArray());
    EXPECT_TRUE (juce::JSON::parse (juce::String::fromUTF8 (BirdsData::birdscopy_json, BirdsData::birdscopy_jsonSize))
                     .isObject());
}

TEST (EmbeddedResources, theLogosAreSquareRgbaImagesWithATransparentSurround)
{
    for (const auto& resource : { resources[0], resources[1] })
    {
        const auto image = juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);
        ASSERT_TRUE (image.isValid()) << resource.name;
        EXPECT_EQ (image.getWidth(), 1254);
        EXPECT_EQ (image.getHeight(), 1254);
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << resource.name;
        EXPECT_EQ (image.getPixelAt (1253, 1253).getAlpha(), 0) << resource.name;
        EXPECT_EQ (image.getPixelAt (627, 627).getAlpha(), 255) << resource.name;
    }
}

TEST (EmbeddedResources, theDisplayTypefaceIsBarlowCondensed)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto typeface = juce::Typeface::createSystemTypefaceFor (BirdsData::BarlowCondensedBlack_ttf,
                                                             (size_t) BirdsData::BarlowCondensedBlack_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Barlow Condensed");
    EXPECT_GT (typeface->getStringWidth ("Birds"), 0.0f);
}
} // namespace
