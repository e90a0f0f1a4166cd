// wendrel_vst3_probe: loads a Windows build of Wendrel.vst3 the way a VST3 host
// does, through the bare VST3 interfaces and nothing of JUCE, and checks what a
// host sees: the module entry points, the factory and its classes, the
// component with its controller, parameters and buses, audio at 48 kHz, and
// the editor in a window of the probe's own while audio plays.
//
//   wendrel_vst3_probe <path to Contents/x86_64-win/Wendrel.vst3> [<picture.bmp>]
//
// The editor needs a display (under Wine, an X server). Given a picture path,
// the probe writes what the window showed before the audio there, for a check
// of the editor's texts by OCR (scripts/build-windows.sh runs it).
//
// Prints one line per check and ends with "N passed, N failed"; exits non-zero
// when a check failed.

#include <windows.h>

#include "ProbeWindow.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
// Totals over every check() call; main prints them and derives the exit code from failed.
int passed = 0;
int failed = 0;

// Prints one line, counts the result and returns ok unchanged, so callers can use it as a
// condition to skip dependent steps.
bool check (bool ok, const std::string& what, const std::string& detail = {})
{
    std::printf ("%s %s%s%s\n", ok ? "ok  " : "FAIL", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush (stdout);
    (ok ? passed : failed)++;
    return ok;
}

void note (const std::string& text)
{
    std::printf ("note %s\n", text.c_str());
}

// The plug-in's strings are ASCII; anything else shows up as '?'.
std::string toAscii (const Vst::TChar* text)
{
    std::string s;
    // Reads up to the terminating zero; each code unit outside 1 to 127 becomes one '?'.
    for (; *text != 0; ++text)
        s += (*text > 0 && *text < 128) ? (char) *text : '?';
    return s;
}

// The interface identifiers as TUIDs, so that no FUID code from the SDK's
// sources is needed.
template <typename Interface>
tresult query (FUnknown* object, const TUID iid, Interface** result)
{
    *result = nullptr;
    // Nulls the result first, so a refusal that leaves it untouched still reads as null.
    return object->queryInterface (iid, reinterpret_cast<void**> (result));
}

// Nulls the pointer after releasing it, so a second call on the same variable does nothing.
template <typename Interface>
void release (Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}

// The host context handed to initialize(): a name and nothing else.
class ProbeHost final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        // Answers only for FUnknown and IHostApplication, handing out itself without counting a
        // reference.
        if (std::memcmp (iid, FUnknown_iid, sizeof (TUID)) == 0
            || std::memcmp (iid, Vst::IHostApplication_iid, sizeof (TUID)) == 0)
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

    // Lives on the stack for the whole run.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        // Copies the ASCII name into the fixed 128-unit string with its terminator; the name is
        // far shorter than that.
        const char* text = "Wendrel probe";
        int i = 0;
        for (; text[i] != 0; ++i)
            name[i] = (Vst::TChar) text[i];
        name[i] = 0;
        return kResultOk;
    }

    // The host creates no objects for the plug-in; any such request is refused.
    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kNotImplemented;
    }
};

// The class ids that the factory's class infos must report, compared byte for byte in
// checkFactory.
const TUID audioModuleCid = INLINE_UID (0xABCDEF01, 0x9182FAEB, 0x5A617673 /* Zavs */, 0x576E726C /* Wnrl */);
const TUID controllerCid = INLINE_UID (0xABCDEF01, 0x1234ABCD, 0x5A617673, 0x576E726C);
const TUID compatibilityCid = INLINE_UID (0xABCDEF01, 0xC0DEF00D, 0x5A617673, 0x576E726C);

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// 94 blocks of 512 make 48128 samples, about 1.003 s at 48 kHz.
constexpr int numBlocks = 94; // just over 1 s
// Counts only the plug-in's own parameters; checkParameters leaves out the bypass parameter the
// wrapper adds.
constexpr int expectedParameters = 63;

void checkFactory (IPluginFactory* factory, TUID componentCid)
{
    PFactoryInfo info {};
    check (factory->getFactoryInfo (&info) == kResultOk, "factory info");
    check (std::string (info.vendor) == "ZAV", "factory vendor is \"ZAV\"", info.vendor);
    note (std::string ("factory url \"") + info.url + "\", e-mail \"" + info.email + "\"");

    IPluginFactory2* factory2 = nullptr;
    // Without IPluginFactory2 the class checks are skipped and componentCid keeps whatever the
    // caller put in it.
    if (! check (query (factory, IPluginFactory2_iid, &factory2) == kResultOk, "factory has IPluginFactory2"))
        return;

    const auto count = factory->countClasses();
    bool audioModule = false, controller = false, compatibility = false;
    std::string sdkVersion;

    for (int32 i = 0; i < count; ++i)
    {
        PClassInfo2 c {};
        if (! check (factory2->getClassInfo2 (i, &c) == kResultOk, "class info " + std::to_string (i)))
            continue;

        const std::string category = c.category;
        note ("class " + std::to_string (i) + ": \"" + category + "\" \"" + c.name + "\" \"" + c.subCategories
              + "\" vendor \"" + c.vendor + "\" version \"" + c.version + "\" sdk \"" + c.sdkVersion + "\"");
        // Keeps the SDK version of the last class listed, which the compatibility decision below
        // relies on.
        sdkVersion = c.sdkVersion;

        if (category == kVstAudioEffectClass)
        {
            audioModule = true;
            check (std::memcmp (c.cid, audioModuleCid, sizeof (TUID)) == 0, "audio module class id from \"Zavs\"/\"Wnrl\"");
            check (std::string (c.name) == "Wendrel", "audio module name \"Wendrel\"", c.name);
            check (std::string (c.subCategories) == "Fx|Dynamics", "audio module sub-categories \"Fx|Dynamics\"", c.subCategories);
            check (std::string (c.version) == "1.0.0", "audio module version \"1.0.0\"", c.version);
            // Hands the audio module's id back to run, which creates the component from it.
            std::memcpy (componentCid, c.cid, sizeof (TUID));
        }
        else if (category == kVstComponentControllerClass)
        {
            controller = true;
            check (std::memcmp (c.cid, controllerCid, sizeof (TUID)) == 0, "controller class id from \"Zavs\"/\"Wnrl\"");
            check (std::string (c.subCategories) == "Fx|Dynamics", "controller sub-categories \"Fx|Dynamics\"", c.subCategories);
        }
        else if (category == "Plugin Compatibility Class")
        {
            compatibility = true;
            check (std::memcmp (c.cid, compatibilityCid, sizeof (TUID)) == 0, "compatibility class id from \"Zavs\"/\"Wnrl\"");
        }
    }

    check (audioModule, "class \"Audio Module Class\" present");
    check (controller, "class \"Component Controller Class\" present");

    // The compatibility class came with VST3 SDK 3.7.5; a wrapper built on an
    // older SDK cannot offer it, which the class infos' SDK version tells.
    int major = 0, minor = 0, sub = 0;
    const bool knownSdk = std::sscanf (sdkVersion.c_str(), "VST %d.%d.%d", &major, &minor, &sub) == 3;
    // For "VST 3.7.2" the sum is 3*10000 + 7*100 + 2 = 30702, below 30705, so the missing class is
    // only noted; a class found, or a version string that does not parse, always makes this a
    // counted check.
    if (compatibility || ! knownSdk || major * 10000 + minor * 100 + sub >= 30705)
        check (compatibility, "class \"Plugin Compatibility Class\" present");
    else
        note ("no \"Plugin Compatibility Class\": the plug-in is built on \"" + sdkVersion + "\", which predates it (not counted)");

    release (factory2);
}

void checkBuses (Vst::IComponent* component)
{
    check (component->getBusCount (Vst::kAudio, Vst::kInput) == 2, "two audio input buses");
    check (component->getBusCount (Vst::kAudio, Vst::kOutput) == 1, "one audio output bus");

    struct Expected
    {
        Vst::BusDirection dir;
        int32 index;
        const char* name;
        Vst::BusType type;
        bool active;
    };
    // The main buses must be on by default and the side chain off, which startAudio relies on when
    // it activates buses.
    const Expected expected[] = { { Vst::kInput, 0, "Input", Vst::kMain, true },
                                  { Vst::kOutput, 0, "Output", Vst::kMain, true },
                                  { Vst::kInput, 1, "Sidechain", Vst::kAux, false } };

    for (const auto& e : expected)
    {
        Vst::BusInfo info {};
        if (! check (component->getBusInfo (Vst::kAudio, e.dir, e.index, info) == kResultOk, std::string ("bus info \"") + e.name + "\""))
            continue;
        const auto name = toAscii (info.name);
        const bool active = (info.flags & Vst::BusInfo::kDefaultActive) != 0;
        // One check covers name, type, two channels and the default-active flag, with the detail
        // showing what arrived.
        check (name == e.name && info.busType == e.type && info.channelCount == 2 && active == e.active,
               std::string ("bus \"") + e.name + "\" stereo, " + (e.type == Vst::kMain ? "main" : "aux") + ", " + (e.active ? "active" : "inactive") + " by default",
               "got \"" + name + "\", " + std::to_string (info.channelCount) + " channels, flags " + std::to_string (info.flags));
    }
}

void checkParameters (Vst::IEditController* controller)
{
    const auto count = controller->getParameterCount();
    int own = 0;
    std::set<std::string> titles;

    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info {};
        // A failed entry is counted as a failure and left out of both counts.
        if (controller->getParameterInfo (i, info) != kResultOk)
        {
            check (false, "parameter info " + std::to_string (i));
            continue;
        }
        const auto title = toAscii (info.title);
        // Bypass parameters are only noted and not counted, so the total stays comparable to
        // expectedParameters.
        if ((info.flags & Vst::ParameterInfo::kIsBypass) != 0)
        {
            note ("extra parameter from the wrapper: \"" + title + "\" (host bypass)");
            continue;
        }
        ++own;
        titles.insert (title);
    }

    check (own == expectedParameters, "63 plug-in parameters", std::to_string (own) + " of " + std::to_string (count) + " in all");
    // The set collapses duplicate titles, so a smaller set than own means two parameters share a
    // name.
    check ((int) titles.size() == own, "parameter names are distinct");
    // Looks for a few known titles by exact text.
    for (const char* name : { "Low Mid CrossoverFreq", "Threshold Low Band", "Drive High Band", "Master Bypass" })
        check (titles.count (name) == 1, std::string ("parameter \"") + name + "\" present");
}

double rms (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    // Averages over the samples from `from` to the end; callers pass a `from` below x.size().
    return std::sqrt (sum / (double) (x.size() - from));
}

/** Switches the buses on and starts processing at 48 kHz, as a host does
    before it plays. */
void startAudio (Vst::IComponent* component, Vst::IAudioProcessor* processor)
{
    // Two stereo inputs, main and side chain, and one stereo output, matching the buses checkBuses
    // expects.
    Vst::SpeakerArrangement inputs[] = { Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo };
    Vst::SpeakerArrangement outputs[] = { Vst::SpeakerArr::kStereo };
    check (processor->setBusArrangements (inputs, 2, outputs, 1) == kResultTrue, "stereo bus arrangement accepted");
    check (processor->canProcessSampleSize (Vst::kSample32) == kResultTrue, "32-bit float processing");

    // Hosts switch on the buses that the plug-in marks active by default (the
    // main ones); until then the wrapper treats a bus as unplugged.
    for (auto dir : { Vst::kInput, Vst::kOutput })
        for (int32 i = 0; i < component->getBusCount (Vst::kAudio, dir); ++i)
        {
            Vst::BusInfo info {};
            // Only buses flagged active by default are switched on, so the side chain stays off as
            // in a host.
            if (component->getBusInfo (Vst::kAudio, dir, i, info) == kResultOk && (info.flags & Vst::BusInfo::kDefaultActive) != 0)
                check (component->activateBus (Vst::kAudio, dir, i, true) == kResultOk,
                       std::string ("activate ") + (dir == Vst::kInput ? "input" : "output") + " bus " + std::to_string (i));
        }

    // Fields in order: realtime mode, 32-bit samples, at most 512 samples per block, 48 kHz.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
    check (processor->setupProcessing (setup) == kResultOk, "setupProcessing at 48 kHz, 512 samples");
    // Activation follows setupProcessing and precedes setProcessing, the order hosts use;
    // stopAudio undoes them in reverse.
    check (component->setActive (true) == kResultOk, "setActive (true)");
    processor->setProcessing (true);
}

void stopAudio (Vst::IComponent* component, Vst::IAudioProcessor* processor)
{
    // Processing stops before deactivation, the reverse of startAudio.
    processor->setProcessing (false);
    check (component->setActive (false) == kResultOk, "setActive (false)");
}

/** One block of 512 samples through the main bus; the side chain gets
    silence, as hosts pass it while it is switched off. */
bool processBlock (Vst::IAudioProcessor* processor, float* const* inputs, float* const* outputs)
{
    // Static and zeroed once, shared by both side-chain channels of every block.
    static float silence[blockSize] = {};
    // The plug-in may process in place; keep the input intact.
    std::vector<float> inCopy[2] = { { inputs[0], inputs[0] + blockSize }, { inputs[1], inputs[1] + blockSize } };
    float* inCopyPtrs[2] = { inCopy[0].data(), inCopy[1].data() };
    float* sidePtrs[2] = { silence, silence };
    float* outPtrs[2] = { outputs[0], outputs[1] };

    // Index 0 is the main input and index 1 the side chain, the order of the arrangement set in
    // startAudio.
    Vst::AudioBusBuffers inBuses[2] {};
    inBuses[0].numChannels = 2;
    inBuses[0].channelBuffers32 = inCopyPtrs;
    inBuses[1].numChannels = 2;
    inBuses[1].channelBuffers32 = sidePtrs;
    Vst::AudioBusBuffers outBus {};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outPtrs;

    // Carries no events, parameter changes or process context, only the audio buffers.
    Vst::ProcessData data {};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inBuses;
    data.outputs = &outBus;
    return processor->process (data) == kResultOk;
}

/** A tone of the given level and frequencies (left, right) from sample `from` on. */
void fillTone (std::vector<float>* channels, int64 from, double gain, const double (&hz)[2])
{
    // Phase comes from the absolute sample index from + i, so consecutive calls continue the tone
    // without a jump; a call with from = 512 starts at sample 512.
    for (int ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < channels[ch].size(); ++i)
            channels[ch][i] = (float) (gain * std::sin (2.0 * M_PI * hz[ch] * (double) (from + (int64) i) / sampleRate));
}

void checkAudio (Vst::IAudioProcessor* processor)
{
    // -12 dBFS tones, different in each channel, through the main bus.
    const int total = blockSize * numBlocks;
    std::vector<float> in[2], out[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        in[ch].resize ((size_t) total);
        // Output starts at zero, so a block the plug-in fails to write stays silent.
        out[ch].assign ((size_t) total, 0.0f);
    }
    fillTone (in, 0, 0.25, { 997.0, 1499.0 });

    bool allProcessed = true;
    for (int b = 0; b < numBlocks; ++b)
    {
        const size_t at = (size_t) b * blockSize;
        float* inPtrs[2] = { in[0].data() + at, in[1].data() + at };
        float* outPtrs[2] = { out[0].data() + at, out[1].data() + at };
        // processBlock comes before the &&, so every block is still processed after one fails.
        allProcessed = processBlock (processor, inPtrs, outPtrs) && allProcessed;
    }
    check (allProcessed, "process() accepted every block");

    bool finite = true;
    for (int ch = 0; ch < 2; ++ch)
        for (float s : out[ch])
            finite = finite && std::isfinite (s);
    check (finite, "output is finite");

    // Past the 20 ms fade-in (measured from 0.1 s on), at default settings the
    // output level equals the input level.
    const size_t settled = (size_t) (0.1 * sampleRate);
    for (int ch = 0; ch < 2; ++ch)
    {
        const double inDb = 20.0 * std::log10 (rms (in[ch], settled));
        // The floor of 1e-12 turns silent output into -240 dB rather than the log of zero.
        const double outDb = 20.0 * std::log10 (std::max (rms (out[ch], settled), 1.0e-12));
        char detail[96];
        std::snprintf (detail, sizeof (detail), "input %.3f dB, output %.3f dB", inDb, outDb);
        // Passes when each channel's output level is within 0.1 dB of its input level.
        check (std::fabs (outDb - inDb) < 0.1, std::string ("channel ") + (ch == 0 ? "left" : "right") + " level equals the input at defaults", detail);
    }
}

int CALLBACK noteFontFound (const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*> (found) = true;
    // Returning 0 stops the enumeration at the first face found.
    return 0;
}

bool systemHasFontFamily (const char* family)
{
    LOGFONTA font {};
    font.lfCharSet = DEFAULT_CHARSET;
    // The struct was zeroed, so copying at most LF_FACESIZE - 1 characters always leaves the name
    // terminated.
    std::strncpy (font.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    HDC dc = CreateCompatibleDC (nullptr);
    EnumFontFamiliesExA (dc, &font, noteFontFound, reinterpret_cast<LPARAM> (&found), 0);
    DeleteDC (dc);
    return found;
}

/** Plays a -6 dBFS tone through the processor at a device's pace while the
    window's message loop runs, as a host's audio thread and message thread do
    (both on this thread here). */
void playWhilePumping (ProbeWindow& window, Vst::IAudioProcessor* processor, int milliseconds, bool& allProcessed)
{
    std::vector<float> in[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    std::vector<float> out[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    float* inPtrs[2] = { in[0].data(), in[1].data() };
    float* outPtrs[2] = { out[0].data(), out[1].data() };
    const auto start = GetTickCount64();
    int64 played = 0;

    window.pump (milliseconds, [&]
                 {
                     // Samples a device would have consumed by now: after 100 ms, 0.1 * 48000 =
                     // 4800, so the loop runs 10 blocks, leaving played at 5120.
                     const auto due = (int64) ((double) (GetTickCount64() - start) * 0.001 * sampleRate);
                     for (; played < due; played += blockSize)
                     {
                         // Gain 0.5 is the -6 dBFS of the comment above; the tone's phase
                         // continues across callbacks through played.
                         fillTone (in, played, 0.5, { 220.0, 3100.0 });
                         allProcessed = processBlock (processor, inPtrs, outPtrs) && allProcessed;
                     } });
}

/** Opens the editor in a window of the probe's own, as a host does, and checks
    what the window shows: the editor (written to `picturePath`, if given, for
    a text check by OCR), and that it moves while audio plays. */
void checkEditor (Vst::IEditController* controller, Vst::IAudioProcessor* processor, const std::string& picturePath)
{
    // Only noted, never counted: which faces the editor uses depends on the system.
    note (systemHasFontFamily ("Tahoma") ? "this system has a Tahoma: the editor draws its texts with it"
                                         : "this system has no Tahoma: the editor draws its texts with its compiled-in faces");

    IPlugView* view = controller->createView (Vst::ViewType::kEditor);
    if (! check (view != nullptr, "controller creates the editor view"))
        return;

    check (view->isPlatformTypeSupported (kPlatformTypeHWND) == kResultTrue, "editor view supports HWND");
    ViewRect size {};
    const auto sized = view->getSize (&size) == kResultOk;
    if (check (sized && size.getWidth() > 0 && size.getHeight() > 0, "editor view has a size", std::to_string (size.getWidth()) + " x " + std::to_string (size.getHeight())))
    {
        // The window's client area takes the view's reported size, so the view fills it.
        ProbeWindow window (size.getWidth(), size.getHeight(), "Wendrel probe");

        // The && stops short, so the view is attached only to a window that exists.
        if (check (window.handle() != nullptr, "host window created", window.handle() == nullptr ? "error " + std::to_string (GetLastError()) : "")
            && check (view->attached (window.handle(), kPlatformTypeHWND) == kResultTrue, "editor attached to the window"))
        {
            // Settled, without audio, after the host redrew the window.
            window.pump (1500);
            window.redraw();
            const auto still = window.capture();
            // The detail prints what countColours(64) returned.
            check (still.countColours (64) == 64, "the window shows the editor", std::to_string (still.countColours (64)) + " colours");

            // The picture is written only when main was given a second argument.
            if (! picturePath.empty())
                check (still.saveBmp (picturePath), "editor picture written", picturePath);

            bool allProcessed = true;
            playWhilePumping (window, processor, 1500, allProcessed);
            check (allProcessed, "process() accepted every block while the editor was open");
            // Formats a changed-pixel count against the picture's total pixel count for the check
            // details.
            const auto pixels = [&] (long n)
            { return std::to_string (n) + " of " + std::to_string ((long) still.width * still.height) + " pixels changed"; };

            // What the editor repainted by itself, and what a host's redraw shows.
            const auto played = window.capture();
            // Counts pixels that differ from the still picture taken before audio played.
            check (played.countChanged (still) > 0, "the editor moved while audio played", pixels (played.countChanged (still)));
            window.redraw();
            const auto redrawn = window.capture();
            check (redrawn.countChanged (still) > 0, "the editor shows the audio after the host redraws it", pixels (redrawn.countChanged (still)));

            // The view is detached while its parent window still exists; the window is destroyed
            // when this block ends.
            check (view->removed() == kResultOk, "editor removed from the window");
        }
    }

    // Runs whether or not the window and attachment worked, ending the probe's hold on the view.
    view->release();
}

int run (const char* path, const std::string& picturePath)
{
    std::printf ("probing %s\n", path);
    // Loading runs the library's own start-up code; a failure ends the run with the Windows error
    // in the detail.
    HMODULE module = LoadLibraryA (path);
    if (! check (module != nullptr, "library loads", module == nullptr ? "error " + std::to_string (GetLastError()) : ""))
        return 1;

    using InitProc = bool (*)();
    using FactoryProc = IPluginFactory*(PLUGIN_API*) ();
    // Casting through void* turns the FARPROC into the typed function pointers.
    auto initDll = reinterpret_cast<InitProc> (reinterpret_cast<void*> (GetProcAddress (module, "InitDll")));
    auto exitDll = reinterpret_cast<InitProc> (reinterpret_cast<void*> (GetProcAddress (module, "ExitDll")));
    auto getFactory = reinterpret_cast<FactoryProc> (reinterpret_cast<void*> (GetProcAddress (module, "GetPluginFactory")));
    check (initDll != nullptr, "exports InitDll");
    check (exitDll != nullptr, "exports ExitDll");
    if (! check (getFactory != nullptr, "exports GetPluginFactory"))
        return 1;

    // A missing InitDll is already counted as failed; the run goes on without calling it.
    if (initDll != nullptr)
        check (initDll(), "InitDll() succeeds");

    // On the stack for the whole run; its reference counting does nothing, so passing its address
    // to initialize is enough.
    ProbeHost host;
    IPluginFactory* factory = getFactory();
    if (! check (factory != nullptr, "GetPluginFactory() returns a factory"))
        return 1;

    TUID componentCid {};
    // Fills componentCid with the audio module's class id, if the factory listed one.
    checkFactory (factory, componentCid);

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;

    if (check (factory->createInstance (componentCid, Vst::IComponent_iid, reinterpret_cast<void**> (&component)) == kResultOk
                   && component != nullptr,
               "component created"))
    {
        check (component->initialize (&host) == kResultOk, "component initialised");
        // The processor is the same object seen through IAudioProcessor; it stays null if the
        // query fails, which skips all audio checks.
        check (query (component, Vst::IAudioProcessor_iid, &processor) == kResultOk, "component is an IAudioProcessor");

        TUID controllerId {};
        // The component names the controller class to create; the && chain stops at the first
        // failing step.
        if (check (component->getControllerClassId (controllerId) == kResultOk, "component names its controller")
            && check (factory->createInstance (controllerId, Vst::IEditController_iid, reinterpret_cast<void**> (&controller)) == kResultOk
                          && controller != nullptr,
                      "controller created"))
        {
            check (controller->initialize (&host) == kResultOk, "controller initialised");
            // Both must be connection points; the && stops short, so controllerPoint may stay null
            // when the component is not one.
            if (check (query (component, Vst::IConnectionPoint_iid, &componentPoint) == kResultOk
                           && query (controller, Vst::IConnectionPoint_iid, &controllerPoint) == kResultOk,
                       "component and controller are connection points"))
            {
                // Connected in both directions, as hosts do, so messages can flow either way.
                check (componentPoint->connect (controllerPoint) == kResultOk, "component connects to controller");
                check (controllerPoint->connect (componentPoint) == kResultOk, "controller connects to component");
            }
            // Parameters are read after the connection, so the controller has heard from the
            // component.
            checkParameters (controller);
        }

        checkBuses (component);
        if (processor != nullptr)
        {
            // Audio is checked alone first, then played again with the editor open, before
            // processing stops.
            startAudio (component, processor);
            checkAudio (processor);
            if (controller != nullptr)
                checkEditor (controller, processor, picturePath);
            stopAudio (component, processor);
        }

        // Disconnected both ways before either side is terminated.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        release (componentPoint);
        release (controllerPoint);
        // The controller is terminated and released before the component, the reverse of their
        // creation.
        if (controller != nullptr)
            check (controller->terminate() == kResultOk, "controller terminated");
        release (controller);
        release (processor);
        check (component->terminate() == kResultOk, "component terminated");
        release (component);
    }

    factory->release();
    if (exitDll != nullptr)
        check (exitDll(), "ExitDll() succeeds");
    FreeLibrary (module);
    // main ignores this value and bases its exit code on the failed count instead.
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 is a usage error, apart from 1 for failed checks.
    if (argc != 2 && argc != 3)
    {
        std::fprintf (stderr, "usage: wendrel_vst3_probe <Wendrel.vst3 library> [<editor picture .bmp>]\n");
        return 2;
    }

    // An empty picture path tells checkEditor to write no picture.
    run (argv[1], argc == 3 ? argv[2] : "");
    std::printf ("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
