// A JACK client that plays one steady sine on two output ports, for end-to-end runs of the
// meter: the reference readings of every meter type are for a 1 kHz sine.
//   qarn_tone [--dbfs L] [--freq F] [--name N]
// L is the sine's peak level in dB relative to full scale (default -20), F its frequency in Hz
// (default 1000). Ports: N:out_1 and N:out_2. Runs until SIGTERM or SIGINT.

#include <jack/jack.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
std::atomic<bool> quitRequested { false };
double gain = 0.1; // set before the client is activated

jack_port_t* ports[2] {};
double phase = 0.0;
double phaseStep = 0.0;

int process (jack_nframes_t frames, void*)
{
    auto* left = static_cast<jack_default_audio_sample_t*> (jack_port_get_buffer (ports[0], frames));
    auto* right = static_cast<jack_default_audio_sample_t*> (jack_port_get_buffer (ports[1], frames));
    const auto g = gain;
    constexpr double twoPi = 6.283185307179586476925286766559;
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const auto s = static_cast<float> (g * std::sin (phase));
        left[i] = s;
        right[i] = s;
        phase += phaseStep;
        if (phase >= twoPi)
            phase -= twoPi;
    }
    return 0;
}

void onSignal (int)
{
    quitRequested.store (true);
}

double gainFromDb (double db)
{
    return std::pow (10.0, db / 20.0);
}
} // namespace

int main (int argc, char** argv)
{
    double dbfs = -20.0, frequency = 1000.0;
    std::string name = "qarn_tone";
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--dbfs") == 0)
            dbfs = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--freq") == 0)
            frequency = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--name") == 0)
            name = argv[i + 1];
        else
        {
            std::fprintf (stderr, "usage: %s [--dbfs L] [--freq F] [--name N]\n", argv[0]);
            return 2;
        }
    }
    if (! std::isfinite (dbfs) || dbfs > 0.0 || ! (frequency > 0.0))
    {
        std::fprintf (stderr, "qarn_tone: the level must be at most 0 dBFS and the frequency positive\n");
        return 2;
    }
    gain = gainFromDb (dbfs);

    jack_status_t status {};
    auto* client = jack_client_open (name.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "qarn_tone: no JACK server (status 0x%x)\n", static_cast<unsigned> (status));
        return 1;
    }
    phaseStep = 6.283185307179586476925286766559 * frequency / jack_get_sample_rate (client);
    ports[0] = jack_port_register (client, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    ports[1] = jack_port_register (client, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (ports[0] == nullptr || ports[1] == nullptr || jack_set_process_callback (client, process, nullptr) != 0
        || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "qarn_tone: could not set up the JACK client\n");
        jack_client_close (client);
        return 1;
    }

    std::signal (SIGTERM, onSignal);
    std::signal (SIGINT, onSignal);
    std::signal (SIGPIPE, SIG_IGN);

    while (! quitRequested.load())
        usleep (20 * 1000);

    jack_deactivate (client);
    jack_client_close (client);
    return 0;
}
