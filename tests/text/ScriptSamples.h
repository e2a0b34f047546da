#pragma once

// Interface-like texts in every script the interface languages use, for tests and benchmarks that
// must not depend on the translated documents.
namespace birdsTextSamples
{
struct Sample
{
    const char* route;
    const char* script; // what the sample is written in
    const char* text;   // UTF-8
    const char* family; // the face its letters must come from
};

// clang-format off
inline const Sample samples[] = {
    { "en", "Latin", u8"Voice character", "Noto Sans" },
    { "ee", "Latin extended", u8"Ɖe ɖeka ŋgɔ, ɛ ɔ ṣ ẹ ọ", "Noto Sans" },
    { "vi", "Latin (Vietnamese)", u8"Âm lượng và độ vang", "Noto Sans" },
    { "ru", "Cyrillic", u8"Громкость и реверберация", "Noto Sans" },
    { "el", "Greek", u8"Ένταση ήχου", "Noto Sans" },
    { "ar", "Arabic", u8"مستوى الصوت", "Noto Sans Arabic" },
    { "fa", "Persian", u8"بلندی صدا", "Noto Sans Arabic" },
    { "ur", "Urdu letters", u8"آواز کی سطح", "Noto Sans Arabic" },
    { "he", "Hebrew", u8"עוצמת קול", "Noto Sans Hebrew" },
    { "ydd", "Yiddish", u8"װאָלומען", "Noto Sans Hebrew" },
    { "hy", "Armenian", u8"Ձայնի ուժգնություն", "Noto Sans Armenian" },
    { "ka", "Georgian", u8"ხმის სიმძლავრე", "Noto Sans Georgian" },
    { "am", "Ethiopic", u8"የድምፅ መጠን", "Noto Sans Ethiopic" },
    { "hi", "Devanagari", u8"ध्वनि स्तर कि क्ष", "Noto Sans Devanagari" },
    { "bn", "Bengali", u8"ভলিউম শব্দের মাত্রা", "Noto Sans Bengali" },
    { "pa", "Gurmukhi", u8"ਆਵਾਜ਼ ਦਾ ਪੱਧਰ", "Noto Sans Gurmukhi" },
    { "gu", "Gujarati", u8"અવાજનું સ્તર", "Noto Sans Gujarati" },
    { "ta", "Tamil", u8"ஒலி அளவு", "Noto Sans Tamil" },
    { "te", "Telugu", u8"ధ్వని స్థాయి", "Noto Sans Telugu" },
    { "kn", "Kannada", u8"ಧ್ವನಿ ಮಟ್ಟ", "Noto Sans Kannada" },
    { "ml", "Malayalam", u8"ശബ്ദനില", "Noto Sans Malayalam" },
    { "si", "Sinhala", u8"ශබ්ද මට්ටම", "Noto Sans Sinhala" },
    { "th", "Thai", u8"ระดับเสียง", "Noto Sans Thai" },
    { "lo", "Lao", u8"ລະດັບສຽງ", "Noto Sans Lao" },
    { "km", "Khmer", u8"កម្រិតសំឡេង", "Noto Sans Khmer" },
    { "bo", "Tibetan", u8"སྒྲ་ཚད།", "Noto Serif Tibetan" },
    { "zh", "Chinese (Simplified)", u8"音量和混响", "Noto Sans CJK SC" },
    { "zh-Hant", "Chinese (Traditional)", u8"音量與混響", "Noto Sans CJK TC" },
    { "ja", "Japanese", u8"音量とリバーブ", "Noto Sans CJK JP" },
    { "ko", "Korean", u8"음량과 리버브", "Noto Sans CJK KR" },
    { "ikt", "Canadian syllabics", u8"ᐃᓄᐃᓐᓇᖅᑐᓐ", "Noto Sans Canadian Aboriginal" },
    { "mww", "Pahawh Hmong", u8"𖬌𖬣𖬵", "Noto Sans Pahawh Hmong" },
};
// clang-format on

// The 27 interface texts of one language, in English, for timing when no documents are at hand.
inline const char* const englishTexts[] = {
    "Language",
    "Vowel",
    "Voice character",
    "Glide",
    "Vibrato",
    "Attack",
    "Release",
    "Delay",
    "Delay time",
    "Feedback",
    "Volume",
    "Saturation",
    "Reverb",
    "Effects",
    "Output",
    "Listen",
    "MIDI note",
    "Species",
    "No species available",
    "Hold to hear the bird.",
    "MIDI keyboard",
    "Use the arrow keys or drag to change the note (X) and timbre (Y). Hold Space to play.",
    "Voice",
    "Envelope",
    "Use the arrow keys to adjust. Hold Shift for larger steps. Use Home and End for the limits. Double-click to "
    "reset.",
    "Timbre",
    "XY pad"
};
} // namespace birdsTextSamples
