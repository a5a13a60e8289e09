#pragma once

// Under the address sanitizer, a process that drew through Mesa's software renderer would end
// with a leak report of the renderer's start-up blocks: Mesa unloads the driver when the
// display closes, and with it the globals that still point at those blocks, so the leak check
// at exit finds them from an unknown module that no suppression can name. Keeping the driver
// loaded to the end leaves them reachable. Test processes pin it themselves
// (SanitizerRenderer.cpp); the program, started as a process of its own, gets it preloaded
// (ProgramEnvironment.h).
inline constexpr char kSoftwareRendererPath[] = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
