#include "scene/BirdScene.h"

#include "scene/BirdGeometry.h"
#include "scene/GroundShadow.h"
#include "scene/Landscape.h"
#include "scene/Rasteriser.h"
#include "scene/SceneCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr std::size_t meshRoom = 7200; // triangles; the largest bird has about 5 300
constexpr float firstStep = 1.0f / 24.0f;
constexpr float maximumPixelScale = 4.0f; // beyond this a frame would only cost memory

} // namespace

BirdScene::BirdScene() : mesh (std::make_unique<birds3d::Mesh>())
{
    mesh->triangles.reserve (meshRoom);
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void BirdScene::setSpecies (const juce::String& scientific, const juce::String& bankName)
{
    const auto scientificKey = scientific.trim();
    const auto nameKey = bankName.trim();
    const birds3d::Profile* found = birds3d::findProfile (scientificKey.toRawUTF8(), nameKey.toRawUTF8());
    if (found == profile)
        return;
    if (birds3d::habitatOf (found) != birds3d::habitatOf (profile))
        backdrop = juce::Image();
    profile = found;
    frameIsCurrent = false;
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
    {
        frameIsCurrent = false;
        repaint();
    }
}

void BirdScene::setPixelScale (float scale)
{
    pixelScale = std::isfinite (scale) ? juce::jlimit (1.0f, maximumPixelScale, scale) : 1.0f;
}

int BirdScene::pixelWidth() const noexcept
{
    return juce::roundToInt ((float) getWidth() * pixelScale);
}

int BirdScene::pixelHeight() const noexcept
{
    return juce::roundToInt ((float) getHeight() * pixelScale);
}

void BirdScene::paint (juce::Graphics& g)
{
    if (getWidth() < 2 || getHeight() < 2)
        return;

    setPixelScale (g.getInternalContext().getPhysicalPixelScaleFactor());
    const int w = pixelWidth();
    const int h = pixelHeight();
    if (backdrop.getWidth() != w || backdrop.getHeight() != h)
    {
        backdrop = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics landscape (backdrop);
        landscape.addTransform (
            juce::AffineTransform::scale ((float) w / (float) getWidth(), (float) h / (float) getHeight()));
        birds3d::drawLandscape (landscape, getWidth(), getHeight(), birds3d::habitatOf (profile));
        frameIsCurrent = false;
    }

    // A bird at rest is not drawn again: repaints the host asks for (a window moved over the
    // editor, another part of it repainted) show the frame already composed.
    if (! frameIsCurrent || frame.getWidth() != w || frame.getHeight() != h)
    {
        frameIsCurrent = composeFrame();
        framesComposed += frameIsCurrent ? 1 : 0;
    }

    // The toolkit's own image drawing builds a clip region on every call, so the view is handed
    // over in a single blit of a frame composed by our own code, already at the screen's pixels
    // (the context recognises the scale that undoes its own as a plain copy).
    g.setOpacity (1.0f);
    g.drawImageTransformed (
        frameIsCurrent ? frame : backdrop,
        juce::AffineTransform::scale ((float) getWidth() / (float) w, (float) getHeight() / (float) h));
}

bool BirdScene::composeFrame()
{
    const int w = pixelWidth();
    const int h = pixelHeight();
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

    birds3d::drawGroundShadow (view, coverageRow.data(), profile->plan, motion.level, birds3d::habitatOf (profile));
    juce::Image::BitmapData const bird (birdImage, juce::Image::BitmapData::readOnly);
    stretchedBird.draw (bird, birdBox, view);
    return true;
}

birds3d::RenderSize BirdScene::renderSize() const
{
    const auto viewSize = birds3d::renderSizeFor (getWidth(), getHeight());
    if (pixelScale <= 1.0f)
        return viewSize;
    // On a denser screen the bird is drawn at the screen's own pixels, within the same share of the
    // view the size cap leaves it at one to one.
    const float share = juce::jmin (1.0f, (float) viewSize.width / (float) getWidth(),
                                    (float) viewSize.height / (float) getHeight());
    return { juce::jmax (2, juce::roundToInt ((float) pixelWidth() * share)),
             juce::jmax (2, juce::roundToInt ((float) pixelHeight() * share)) };
}

void BirdScene::renderBird()
{
    if (profile == nullptr || getWidth() < 2 || getHeight() < 2)
        return;

    birds3d::RenderSize const size = renderSize();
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
