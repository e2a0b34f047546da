#!/usr/bin/env python3
"""Fills resources/bird-names.json from the published lists in candidates.tsv, by the file's rule.

Usage: fill-names.py [--check] [--report FILE]

A label goes in when two independent families of lists agree on it, when the IOC World Bird List alone
gives it, or when a national list alone gives it. eBird alone gives a label only in a language the IOC
list lacks (the table holds no eBird fall-backs). Where families disagree the IOC form wins. Labels that
no list has stay as they are; a label a list contradicts is corrected. Every label keeps the file's
capitalisation rule: its first letter upper case, the rest as its list writes it (lists in lower case
keep their lower-case words). eBird's title-cased forms never reach the file: in every language the
IOC list has, the IOC's or a national list's form is taken.

--check exits 1 without writing when the file is not what the rule makes of the table (the suite runs it).
--report writes a table per language (labels before and after, and where they came from).
"""
import collections
import csv
import json
import os
import sys
import unicodedata

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, '..', '..'))
names_file = os.path.join(root, 'resources', 'bird-names.json')
candidates_file = os.path.join(here, 'candidates.tsv')

ioc_family = 'ioc'
ebird_family = 'birdnet'
national_families = ('cz-wp', 'fi-list', 'pl-list', 'sv-obsapp')

# The credit each family's labels name in the file's "source" field.
credit_of = {ioc_family: 'ioc', ebird_family: 'ebird', 'cz-wp': 'national', 'fi-list': 'national',
             'pl-list': 'national', 'sv-obsapp': 'national'}

# The IOC list is written in English: its English names are the file's own (credited "compiled"), so
# English counts among the languages the IOC list has, and eBird alone never changes them.
ioc_own_language = 'en'


# The credits of the lists the labels come from, as each list states its terms.
credits = {
    'ioc': {
        'title': 'IOC World Bird List, multilingual names (IOC 15.2)',
        'note': 'Names in each language as the IOC World Bird List publishes them, read from the translation '
                'catalogues of the public repository StuartMacKay/crbirding (apps/core/locale/<lang>/LC_MESSAGES/'
                'django.po). The IOC World Bird List is published for free use with attribution under a Creative '
                'Commons Attribution licence (CC BY). Gill F, Donsker D & Rasmussen P (Eds), IOC World Bird List.'
    },
    'ebird': {
        'title': 'eBird common names',
        'note': "eBird/Clements names as shipped in the species label files of the public repository "
                'birdnet-team/BirdNET-Analyzer (labels V2.4), which that repository distributes with its models '
                'under CC BY-NC-SA 4.0. Used where two lists agree, and alone only in languages the IOC list lacks.'
    },
    'national': {
        'title': 'National bird lists',
        'note': 'Czech, Finnish, Finland-Swedish, Polish and Swedish names of national lists as carried by the '
                'public repositories tomasdanek83/kdopaktozpiva, ollvilhi/taksonomiapeli, paulina-zajac/birdnotes '
                'and primavera133/obsapp. None of them states its source or a licence.'
    },
}


def key(name):
    """Two names agree once case, hyphens, spaces and apostrophes are ignored."""
    folded = unicodedata.normalize('NFC', name).casefold()
    return ''.join(c for c in folded if c not in " -\u2010'\u2019")


def capitalised(name):
    """The file's rule: the first letter upper case, the rest as written."""
    return name[:1].upper() + name[1:] if name else name


def read_candidates():
    table = collections.defaultdict(dict)  # (scientific, route) -> {family: name}
    with open(candidates_file, encoding='utf-8') as f:
        for row in csv.DictReader(f, delimiter='\t'):
            table[(row['scientific'], row['route'])][row['family']] = row['name']
    return table


def ioc_routes(table):
    return {route for (_, route), families in table.items() if ioc_family in families} | {ioc_own_language}


def choose(families, route, ioc_languages):
    """The label the rule gives, with the families it came from and any conflict; None for none."""
    ioc = families.get(ioc_family)
    national = [(f, families[f]) for f in national_families if f in families]
    ebird = families.get(ebird_family)
    agreeing = collections.defaultdict(list)
    for family, name in families.items():
        agreeing[key(name)].append(family)
    conflict = len(agreeing) > 1
    if ioc is not None:
        partners = [f for f in agreeing[key(ioc)] if f != ioc_family]
        # Agreeing forms: the national list's spelling first, then the IOC's.
        form = next((n for f, n in national if key(n) == key(ioc)), ioc)
        return form, ('agreed' if partners else 'ioc'), conflict
    if national:
        family, name = national[0]
        agreed = any(key(n) == key(name) for f, n in families.items() if f != family)
        return name, ('agreed' if agreed else 'national'), conflict
    if ebird is not None and route not in ioc_languages:
        return ebird, 'ebird', False
    return None


def arguments(argv):
    """--check and --report FILE; --help prints the usage; anything else is refused in one line."""
    if argv in (['--help'], ['-h']):
        print(__doc__.strip())
        sys.exit(0)
    check, report = False, None
    i = 0
    while i < len(argv):
        if argv[i] == '--check':
            check = True
        elif argv[i] == '--report' and i + 1 < len(argv):
            report = argv[i + 1]
            i += 1
        else:
            print(f'fill-names.py: unknown argument "{argv[i]}" (see --help)', file=sys.stderr)
            sys.exit(2)
        i += 1
    return check, report


def main():
    check, report_path = arguments(sys.argv[1:])
    with open(names_file, encoding='utf-8', newline='') as f:
        text = f.read()
    line_end = '\r\n' if '\r\n' in text else '\n'  # the file keeps its own line ends
    document = json.loads(text)
    table = read_candidates()
    ioc_languages = ioc_routes(table)
    document['credits'].update(credits)

    before = collections.Counter()
    after = collections.Counter()
    origins = collections.defaultdict(collections.Counter)
    corrections, conflicts = [], []
    per_species_before, per_species_after = [], []
    for taxon in document['taxa']:
        labels = taxon.setdefault('labels', {})
        sources = taxon.setdefault('source', {})
        per_species_before.append(len(labels))
        for route in labels:
            before[route] += 1
        changed = False
        for (scientific, route), families in sorted(table.items()):
            if scientific != taxon['scientific']:
                continue
            chosen = choose(families, route, ioc_languages)
            if chosen is None:
                continue
            name, origin, conflict = chosen
            name = capitalised(unicodedata.normalize('NFC', name.strip()))
            origins[route][origin] += 1
            if conflict:
                conflicts.append((scientific, route, ' | '.join(f'{n} [{f}]' for f, n in sorted(families.items()))))
            old = labels.get(route)
            if old is not None and key(old) == key(name):
                continue  # the same name: today's spelling stays
            if old is not None:
                corrections.append((scientific, route, old, name))
            labels[route] = name
            sources[route] = credit_of[ebird_family if origin == 'ebird' else
                                       (ioc_family if ioc_family in families else
                                        next(f for f in national_families + (ebird_family,) if f in families))]
            changed = True
        if changed:
            taxon['revision'] = max(taxon.get('revision', 0), 3)
        per_species_after.append(len(labels))
        for route in labels:
            after[route] += 1

    made = (json.dumps(document, indent=2, ensure_ascii=False) + '\n').replace('\n', line_end)
    if check:
        if made != text:
            print('resources/bird-names.json is not what tools/species-names/fill-names.py makes of its table; '
                  'run the script and commit the result', file=sys.stderr)
            return 1
        return 0
    with open(names_file, 'w', encoding='utf-8', newline='') as f:
        f.write(made)
    if report_path:
        with open(report_path, 'w', encoding='utf-8') as f:
            f.write('| language | before | after | agreed | IOC alone | national alone | eBird alone |\n')
            f.write('|---|---|---|---|---|---|---|\n')
            for route in sorted(set(before) | set(after)):
                o = origins[route]
                f.write(f"| {route} | {before[route]} | {after[route]} | {o['agreed']} | {o['ioc']} | "
                        f"{o['national']} | {o['ebird']} |\n")
            def stats(v):
                s = sorted(v)
                return f'min {s[0]}, median {s[len(s) // 2]}, max {s[-1]}'
            f.write(f'\nLabels per species before: {stats(per_species_before)}; after: {stats(per_species_after)}\n')
            f.write('\n## Corrections\n')
            for c in corrections:
                f.write(f'- {c[0]} [{c[1]}]: {c[2]} → {c[3]}\n')
            f.write('\n## Conflicts (IOC form taken)\n')
            for c in conflicts:
                f.write(f'- {c[0]} [{c[1]}]: {c[2]}\n')
            short = [(t['scientific'], len(t['labels'])) for t in document['taxa'] if len(t['labels']) < 35]
            f.write('\n## Species under 35 labels\n')
            for s, n in short:
                f.write(f'- {s}: {n}\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
