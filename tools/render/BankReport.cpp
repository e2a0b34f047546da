#include "BankReport.h"

#include "bank/BankRules.h"
#include "bank/Lv2Description.h"

namespace render
{
void reportBank (const juce::File& bank, const juce::File& lv2Bundle, std::ostream& out)
{
    if (bank == juce::File())
        return;
    // The catalogue alone: the names and their count, no audio.
    juce::ZipFile zip (bank);
    bankrules::Faults faults;
    const auto catalogue = bankrules::readCatalogue (zip, faults);
    const auto* items = faults.empty() ? bankrules::recordingsOf (catalogue, faults) : nullptr;
    juce::StringArray names;
    if (items != nullptr)
        for (const auto& item : *items)
            names.add (bankrules::field (item, bankrules::key::name));
    out << "bank: " << bank.getFullPathName() << ", " << names.size() << " species\n";
    if (lv2Bundle != juce::File())
        if (const auto stale = lv2description::mismatch (lv2Bundle, names); stale.isNotEmpty())
            out << "warning: " << stale << "\n";
}
} // namespace render
