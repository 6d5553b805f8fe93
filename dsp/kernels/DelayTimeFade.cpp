/*
 * Delay-time changes become one crossfade at a time: setTarget records the wanted time,
 * startIfWaiting starts a fade from `from` to it, and endBlock, called after each block, settles a
 * finished fade and starts any time left waiting.
 */
#include "dsp/kernels/DelayTimeFade.h"

void DelayTimeFade::prepare (double sampleRate, float delay) noexcept
{
    prepareGlide (amount, sampleRate, 0.0f);
    from = to = wanted = delay;
    fading = false;
}

void DelayTimeFade::setTarget (float delay, bool jump) noexcept
{
    if (! std::isfinite (delay))
        return;

    wanted = delay;

    if (jump)
    {
        amount.setCurrentAndTargetValue (0.0f);
        from = to = wanted;
        fading = false;
        return;
    }

    startIfWaiting();
}

void DelayTimeFade::endBlock() noexcept
{
    if (fading && ! amount.isSmoothing())
    {
        from = to;
        fading = false;
        amount.setCurrentAndTargetValue (0.0f);
    }

    startIfWaiting();
}

void DelayTimeFade::startIfWaiting() noexcept
{
    // A time asked for mid-fade stays in `wanted` until endBlock sees the fade finish.
    if (fading || wanted == from)
        return;

    to = wanted;
    fading = true;
    amount.setTargetValue (1.0f);
}
