#include "scene/BirdScene.h"

#include "scene/BirdGeometry.h"
#include "scene/GroundShadow.h"
#include "scene/Landscape.h"
#include "scene/Rasteriser.h"
#include "scene/SceneCamera.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr std::size_t meshRoom = 7200; // triangles; the largest bird has about 5 300
constexpr float firstStep = 1.0f / 24.0f;

} // namespace

BirdScene::BirdScene() : mesh (std::make_unique<birds3d::Mesh>())
{
    mesh->triangles.reserve (meshRoom);
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void BirdScene::setSpecies (const juce::String& scientific, const juce::String& english)
{
    const auto scientificKey = scientific.trim();
    const auto englishKey = english.trim();
    const birds3d::Profile* found = birds3d::findProfile (scientificKey.toRawUTF8(), englishKey.toRawUTF8());
    if (found == profile)
        return;
    if (birds3d::habitatOf (found) != birds3d::habitatOf (profile))
        backdrop = juce::Image();
    profile = found;
    repaint();
}

void BirdScene::setActivity (float level, unsigned long notesStarted)
{
    const double now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const float dt = lastSeconds == 0.0 ? firstStep : static_cast<float> (now - lastSeconds);
    lastSeconds = now;
    advanceMotion (dt, level, notesStarted);
}

void BirdScene::advanceMotion (float dt, float level, unsigned long notesStarted)
{
    if (motion.advance (dt, level, notesStarted) && profile != nullptr)
        repaint();
}

void BirdScene::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    if (w < 2 || h < 2)
        return;

    if (backdrop.getWidth() != w || backdrop.getHeight() != h)
    {
        backdrop = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics landscape (backdrop);
        birds3d::drawLandscape (landscape, w, h, birds3d::habitatOf (profile));
    }

    // The toolkit's own image drawing builds a clip region on every call, so the view is handed
    // over in a single unscaled blit of a frame composed by our own code.
    g.setOpacity (1.0f);
    g.drawImageAt (composeFrame() ? frame : backdrop, 0, 0);
}

bool BirdScene::composeFrame()
{
    const int w = getWidth();
    const int h = getHeight();
    if (profile == nullptr || w < 2 || h < 2 || backdrop.getWidth() != w || backdrop.getHeight() != h)
        return false;

    renderBird();
    if (frame.getWidth() != w || frame.getHeight() != h)
    {
        frame = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
        coverageRow.assign (static_cast<std::size_t> (w) + 1, 0.0f);
    }

    juce::Image::BitmapData const landscape (backdrop, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData view (frame, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        std::memcpy (view.getLinePointer (y), landscape.getLinePointer (y),
                     static_cast<std::size_t> (w) * static_cast<std::size_t> (view.pixelStride));

    birds3d::drawGroundShadow (view, coverageRow.data(), profile->plan, motion.level);
    juce::Image::BitmapData const bird (birdImage, juce::Image::BitmapData::readOnly);
    stretchedBird.draw (bird, birdBox, view);
    return true;
}

void BirdScene::renderBird()
{
    if (profile == nullptr || getWidth() < 2 || getHeight() < 2)
        return;

    birds3d::RenderSize const size = birds3d::renderSizeFor (getWidth(), getHeight());
    if (birdImage.getWidth() != size.width || birdImage.getHeight() != size.height)
        birdImage = juce::Image (juce::Image::ARGB, size.width, size.height, true, juce::SoftwareImageType());
    depth.assign (static_cast<std::size_t> (size.width) * static_cast<std::size_t> (size.height), 0.0f);

    juce::Image::BitmapData pixels (birdImage, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < size.height; ++y)
        std::fill_n (reinterpret_cast<std::uint32_t*> (pixels.getLinePointer (y)), size.width, 0u);

    birds3d::Pose const pose = birds3d::poseFor (motion, *profile);
    birds3d::build (*mesh, *profile, pose);
    birds3d::RasterTarget const target { reinterpret_cast<std::uint32_t*> (pixels.data), size.width, size.height,
                                         pixels.lineStride / pixels.pixelStride, depth.data() };
    birdBox = birds3d::rasterise (*mesh, pose, birds3d::cameraFor (*profile, motion, size), target);
}
