# Sourced by run_all.sh and replay_all.sh (with $root set to the repository root).
# Seeds from the test fixtures, by what each target reads.
seeds_for() {
  case "$1" in
    svg_read_fuzz) echo "$root/tests/data/host" "$root/tests/data/host/fuzz" "$root/examples" ;;
    merge_datafile_fuzz | merge_images_fuzz) echo "$root/tests/data/merge" "$root/examples" ;;
    merge_page_fuzz) echo "$root/tests/data/fuzz/merge_page" ;;
    preset_file_fuzz | preset_block_fuzz | qr_kind_fuzz | dm_pdf417_layout_fuzz)
      echo "$root/resources/QUOX6_Default_Settings" ;;
    dm_encode_fuzz | dm_pdf417_data_fuzz) echo "$root/tests/data/matrix2d" ;;
    host_input_fuzz) echo "$root/tests/data/host" ;;
    run_script_fuzz) echo "$root/tests/data/host" "$root/examples" ;;
    *) ;;
  esac
}
