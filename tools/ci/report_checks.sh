# Checks of a run report (--report FILE.json) shared by the install and package steps.
# Sourced; needs jq.

# ks_check_report FILE SOUND...: the run found its data: no log line about a missing or
# undecodable sound or picture, and each SOUND named started playing.
ks_check_report() {
    local report=$1
    shift
    local problems
    problems=$(jq -r '.log[] | select(test("not found|не найден|cannot decode|could not|GameSounds|\\.wav|\\.ogg|placeholder"; "i"))' "$report")
    if [[ -n $problems ]]; then
        echo "the run did not find its data:" >&2
        echo "$problems" >&2
        return 1
    fi
    local sound
    for sound in "$@"; do
        if ! jq -e --arg s "$sound" 'any(.sounds[]; .name == $s)' "$report" >/dev/null; then
            echo "the sound \"$sound\" never played; sounds were: $(jq -c '[.sounds[].name]' "$report")" >&2
            return 1
        fi
    done
}
