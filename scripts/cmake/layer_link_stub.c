/* The only source of the layer link check's throwaway DLLs: everything
   they hold comes from the one library linked whole. */
int qlv_layer_link_stub;
