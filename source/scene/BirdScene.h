#pragma once

#include "scene/Mesh.h"
#include "scene/Profiles.h"
#include "scene/SceneCamera.h"
#include "scene/StretchedBlend.h"
#include "scene/VoiceMotion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The editor's stage: the species' habitat with the bird standing or perching in it, animated by
// the voices' activity. The bird is rasterised in software; the landscape is cached per size and habitat.
class BirdScene : public juce::Component
{
public:
    BirdScene();

    // Looks the species up by scientific name, by English name only when the scientific one is empty.
    void setSpecies (const juce::String& scientific, const juce::String& bankName);

    // The processor's voice activity and count of started notes, on every editor tick.
    void setActivity (float level, unsigned long notesStarted);

    void paint (juce::Graphics& g) override;

    // Poses, builds and rasterises the bird into the bird image at the render size of the view.
    void renderBird();

    // Renders the bird and composes the whole view (landscape, ground shadow, stretched bird) into
    // the frame image, drawing every pixel itself: once the buffers have their sizes this allocates
    // nothing. Returns false, with nothing composed, when there is no bird or the view is too small.
    bool composeFrame();

    // Screen pixels per view pixel (a host's content scale): the landscape, the bird and the frame
    // are then drawn at the screen's own resolution, not stretched up from the view's. Paint picks
    // it up from the context it draws into; 1 until then.
    void setPixelScale (float scale);
    float getPixelScale() const noexcept { return pixelScale; }

    const birds3d::Profile* getProfile() const noexcept { return profile; }
    const birds3d::VoiceMotion& getMotion() const noexcept { return motion; }
    const juce::Image& getBackdrop() const noexcept { return backdrop; }
    const juce::Image& getBirdImage() const noexcept { return birdImage; }
    const juce::Image& getFrame() const noexcept { return frame; }
    // How many frames paint has composed so far (a bird at rest is composed once).
    unsigned long getFramesComposed() const noexcept { return framesComposed; }

protected:
    // The view's size in screen pixels at the pixel scale.
    int pixelWidth() const noexcept;
    int pixelHeight() const noexcept;

    // The size the bird is rasterised at: capped for the view, then at the screen's pixels.
    birds3d::RenderSize renderSize() const;

    // One motion step of dt seconds; repaints while the bird is alive.
    void advanceMotion (float dt, float level, unsigned long notesStarted);

private:
    const birds3d::Profile* profile = nullptr;
    birds3d::VoiceMotion motion;
    double lastSeconds = 0.0;
    float pixelScale = 1.0f;
    juce::Image backdrop;
    juce::Image birdImage;
    birds3d::PixelBox birdBox;
    juce::Image frame;
    bool frameIsCurrent = false; // the frame shows the present species, pose and size
    unsigned long framesComposed = 0;
    std::vector<float> coverageRow;
    birds3d::StretchedBlend stretchedBird;
    std::vector<float> depth;
    std::unique_ptr<birds3d::Mesh> mesh;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdScene)
};
