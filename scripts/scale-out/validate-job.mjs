// Checks a Job manifest against the Kubernetes schema (npm: kubernetes-models, yaml), and that
// every container asks for CPU and memory and is limited in both.
//   node validate-job.mjs FILE
import { readFileSync } from "node:fs";
import { parseAllDocuments } from "yaml";
import { Job } from "kubernetes-models/batch/v1";

let bad = 0;
for (const doc of parseAllDocuments(readFileSync(process.argv[2], "utf8"))) {
  if (doc.errors.length) {
    console.log(`not YAML: ${doc.errors[0].message}`);
    bad++;
    continue;
  }
  const job = doc.toJS();
  try {
    new Job(job).validate();
  } catch (e) {
    console.log(`schema: ${e.message}`);
    bad++;
  }
  for (const c of job?.spec?.template?.spec?.containers ?? []) {
    for (const kind of ["requests", "limits"])
      for (const what of ["cpu", "memory"])
        if (!c.resources?.[kind]?.[what]) {
          console.log(`container ${c.name}: no ${what} in resources.${kind}`);
          bad++;
        }
  }
}
console.log(bad ? `${bad} problem(s)` : "valid");
process.exit(bad ? 1 : 0);
