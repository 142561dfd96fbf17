// Which renderer a window gets: software GL is recognised by name or foreseen from the
// environment, and the choice the player forces is the one used.
#include "platform/sdl/renderer_choice.hpp"

#include <gtest/gtest.h>

#include "sdl/sdl_fixture.hpp"

using platform::sdl::IsSoftwareGl;
using platform::sdl::RendererChoice;
using platform::sdl::SoftwareGlExpected;

using namespace platform;
using namespace sdltest;

TEST(RendererChoice, SoftwareGlIsKnownByItsName) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"SWR (LLVM 6.0, 256 bits)", true},
        {"Apple Software Renderer", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, EnvironmentAskingForSoftwareGlIsForeseen) {
    EnvVar gallium("GALLIUM_DRIVER", "");
    {
        EnvVar always("LIBGL_ALWAYS_SOFTWARE", "1");
        EXPECT_TRUE(SoftwareGlExpected("cocoa"));
    }
    {
        EnvVar always("LIBGL_ALWAYS_SOFTWARE", "0");
        EnvVar driver("GALLIUM_DRIVER", "llvmpipe");
        EXPECT_TRUE(SoftwareGlExpected("windows"));
    }
    EnvVar always("LIBGL_ALWAYS_SOFTWARE", "0");
    EXPECT_FALSE(SoftwareGlExpected("windows"));  // nothing to tell from: try the GPU
}

using RendererWindow = SdlFixture;

TEST_F(RendererWindow, ForcedSoftwareRendererIsTheOneUsed) {
    EnvVar video("SDL_VIDEODRIVER", "dummy");
    for (RendererChoice choice : {RendererChoice::Software, RendererChoice::Auto}) {
        std::string error;
        sdl::WindowOptions options;
        options.audio = false;
        options.renderer = choice;
        backend = sdl::Backend::Open(options, engine, error);
        ASSERT_TRUE(backend) << error;
        // The dummy display has no GL at all: auto ends on the software renderer too.
        EXPECT_EQ(backend->rendererName(), "software");
        EXPECT_FALSE(backend->vsync());
        EXPECT_GT(backend->refreshRate(), 0);
        backend.reset();
    }
}
