#!/usr/bin/env bash
# Sets up, builds in Release, installs "Brasko 808.vst3" into ~/.vst3, "Brasko 808.lv2" into
# ~/.lv2 and "Brasko 808.clap" into ~/.clap with the presets beside them, and renders the built-in demo (808 kick and
# sub-bass) through the installed plug-in into out/. The standalone app is built too (see
# build/artefacts.sh).
source "$(dirname "$0")/common.sh"

install_packages
configure "$BUILD"
build "$BUILD" Brasko808_VST3 Brasko808_LV2 Brasko808_CLAP Brasko808_Standalone brasko-host brasko_presets_files
load_artefacts "$BUILD"

install_bundle() {
    local bundle=$1 destination=$2
    mkdir -p "$destination"
    rm -rf "$destination/$(basename "$bundle")"
    cp -r "$bundle" "$destination/"
    echo "== installed: $destination/$(basename "$bundle")"
}

install_bundle "$BRASKO_VST3_BUILT" "$HOME/.vst3"
install_bundle "$BRASKO_LV2_BUILT" "$HOME/.lv2"
install_bundle "$BRASKO_CLAP_BUILT" "$HOME/.clap"
# The presets: the LV2 hosts' bundle beside the plug-in's, the VST3 files in the user's
# preset folder for this plug-in.
install_bundle "$BRASKO_PRESETS_BUILT/lv2/Brasko 808 presets.lv2" "$HOME/.lv2"
vst3_presets="$HOME/.vst3/presets/Verdascor Studios/Brasko 808"
mkdir -p "$vst3_presets"
cp "$BRASKO_PRESETS_BUILT"/vst3/*.vstpreset "$vst3_presets/"
echo "== installed: $vst3_presets ($(ls "$BRASKO_PRESETS_BUILT"/vst3 | wc -l) presets)"
echo "== standalone app: $BRASKO_STANDALONE_BUILT"

mkdir -p "$ROOT/out"
"$BRASKO_HOST_BUILT" render "$ROOT/out/demo-brasko.wav" --module "$HOME/.vst3/Brasko 808.vst3"
echo "== dry demo:       $ROOT/out/demo-brasko-dry.wav"
echo "== processed demo: $ROOT/out/demo-brasko.wav"
