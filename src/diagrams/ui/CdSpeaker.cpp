/*
 * Creates its engine on the first request, reuses it afterwards, and turns a missing or failed one
 * into a log line and a single alert.
 */
#include "diagrams/ui/CdSpeaker.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"

#include <QTextToSpeech>

namespace {
bool gToldSpeechIsMissing = false;
}

CdSpeaker::CdSpeaker() = default;
// Defined here because deleting m_synth needs the complete QTextToSpeech type.
CdSpeaker::~CdSpeaker() = default;

void CdSpeaker::say(const QString& text)
{
    // Without an installed engine m_synth stays null, so the next request looks again.
    if (!m_synth && !QTextToSpeech::availableEngines().isEmpty())
        m_synth = std::make_unique<QTextToSpeech>();
    if (!m_synth || m_synth->state() == QTextToSpeech::Error) {
        FTLog(QStringLiteral("No speech engine: %1").arg(m_synth ? m_synth->errorString() : QStringLiteral("none installed")));
        if (!gToldSpeechIsMissing) {
            gToldSpeechIsMissing = true;
            DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("SpeechNotAvailable")));
        }
        return;
    }
    m_synth->stop();
    m_synth->say(text);
}
