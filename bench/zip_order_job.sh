# Sourced by the labpdf benchmarks: print_zip_order_job BIN WORK sorts B:LAB.000 with labsort
# (the key file on A) and prints every label of it in zip order with labprint, both run from
# WORK/bin in a pseudo-terminal by BIN/pty_run, into the printer that LABELS_PRINTER names.
print_zip_order_job() {
  local bin=$1 work=$2 steps=() step
  "$bin/pty_run" --step 'wait 5000 ENTER THE LABEL FILE NAME' --step 'send LAB.000\r' --step 'wait 5000 WHICH DRIVE' \
    --step 'send A\r' --step 'wait 10000 ENTER ANY KEY TO CONTINUE' --step 'send x' --step 'exit 5000' \
    -- "$work/bin/labsort" >"$work/labsort.out" 2>&1 || { cat "$work/labsort.out" >&2; exit 1; }
  for step in 'wait 5000 LABEL DEFINITION' 'send ABC\r' 'wait 5000 ALIGN' 'send N\r' 'wait 5000 ENTER LABEL FILE' \
    'send LAB.000\r' 'wait 5000 SORTED BY ZIP' 'send Y\r' 'wait 5000 WHICH DRIVE' 'send A\r' 'wait 5000 STARTING LABEL' \
    'send 1\r' 'wait 5000 LAST LABEL' 'send \r' 'wait 60000 PRINT AGAIN' 'send N\r' 'exit 5000'; do
    steps+=(--step "$step")
  done
  "$bin/pty_run" "${steps[@]}" -- "$work/bin/labprint" >"$work/labprint.out" 2>&1 || { cat "$work/labprint.out" >&2; exit 1; }
}
