# The run-time families: family, the device their libraries are compiled with, the source folders
# under runtime/ (a later folder's file of the same name wins). mcugen lists the selectable units
# of these folders in the family's device definitions.
set(runtime_families
  "P16|P16F877A|Shared P16_Shared P16"
  "P16_Enh|P16F1825|Shared P16_Shared P16_Enh"
  "P18|P18F4520|Shared P18")
